/*
 * Builds skills, stores their level and passes each change on to the buff and the turn-action
 * model they hold. A level reaches those models through setLevel alone: gainLevel goes through it,
 * while createSkill and the setters only store what they get. The one field list in describe
 * serves both saving and restoring.
 */
#include "svn/items/Skill.h"

#include <cstring>

#include "engine/base/Log.h"
#include "svn/core/ObjectFactory.h"
#include "svn/effects/BuffModel.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"

namespace {

// The class-data words of the slots 1 to 9, in slot order.
const char* const kSlotWords[] = {"TopLeft1",     "TopLeft2",         "TopLeft3",
                                  "TopRightRoot", "TopRightLeafLeft", "TopRightLeafRight",
                                  "BottomRight1", "BottomRight2",     "Stat1"};

}  // namespace

// The level given here is not passed on to the two models; they keep their own until the first
// setLevel.
Skill* Skill::createSkill(Actor* owner, const std::string& name, int level, int maxLevel, BuffModel* buff,
                          TurnActionModel* model, const std::string& description, _skillSlot slot,
                          bool tinyIcon) {
    auto* skill = new Skill();
    skill->owner_ = owner;
    skill->name_ = name;
    skill->level_ = level;
    skill->maxLevel_ = maxLevel;
    skill->description_ = description;
    skill->skillSlot_ = slot;
    skill->tinyIcon_ = tinyIcon;
    if (buff != nullptr) {
        skill->setBuff(buff);
    }
    if (model != nullptr) {
        skill->setTurnActionModel(model);
    }
    skill->autorelease();
    return skill;
}

_skillSlot Skill::skillSlotForString(const char* word) {
    if (word == nullptr) {
        return SkillSlotNone;
    }
    for (std::size_t index = 0; index < std::size(kSlotWords); ++index) {
        if (std::strcmp(word, kSlotWords[index]) == 0) {
            // Slots count from 1 and the word table from 0, so "TopRightRoot" at index 3 gives
            // slot 4.
            return static_cast<_skillSlot>(index + 1);
        }
    }
    return SkillSlotNone;
}

void Skill::setLevel(int level) {
    // With a limit of 3, level 4 is refused and the models are not told either.
    if (maxLevel_ > 0 && level > maxLevel_) {
        return;
    }
    // At -1 the store is skipped, but the models below are still told, with -1.
    if (level_ >= 0) {
        level_ = level;
    }
    if (buff_) {
        buff_->setLevel(level_, owner_.get());
    }
    if (turnActionModel_) {
        turnActionModel_->setLevel(level_);
    }
}

void Skill::gainLevel() {
    // For an unlimited skill this asks for level 0, which setLevel does not store, so the skill
    // stays at -1.
    setLevel(level_ + 1);
}

Actor* Skill::getOwner() const {
    return owner_.get();
}

void Skill::setOwner(Actor* owner) {
    owner_ = owner;
}

void Skill::setBuff(BuffModel* buff) {
    buff_ = buff;
}

void Skill::setTurnActionModel(TurnActionModel* model) {
    turnActionModel_ = model;
}

void Skill::describe(RecordArchive& archive) {
    archive.field("name", name_);
    archive.field("level", level_);
    archive.field("maxLevel", maxLevel_);
    archive.field("turnActionModel", turnActionModel_);
    archive.field("buffModel", buff_);
    archive.field("description", description_);
    archive.field("skillSlot", skillSlot_, within(SkillSlotNone, SkillSlotStat1, SkillSlotNone));
    archive.field("tinyIcon", tinyIcon_);
    archive.field("purchasedAtLeastOnce", purchasedAtLeastOnce_);
}

void Skill::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(50)) {
        factory.registerEngineType<Skill>(50, "Skill");
    }
}
