#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "svn/core/DescribedObject.h"

class Actor;
class BuffModel;
class TurnActionModel;

// The place of a skill in its class's nine-slot tree; 0 for none.
enum _skillSlot : std::int32_t {
    SkillSlotNone = 0,
    SkillSlotTopLeft1 = 1,
    SkillSlotTopLeft2 = 2,
    SkillSlotTopLeft3 = 3,
    SkillSlotTopRightRoot = 4,
    SkillSlotTopRightLeafLeft = 5,
    SkillSlotTopRightLeafRight = 6,
    SkillSlotBottomRight1 = 7,
    SkillSlotBottomRight2 = 8,
    SkillSlotStat1 = 9,
};

// One entry of a player's skill tree: how far it is bought and what it gives, an active ability (a
// turn-action model) or a passive effect (a buff model living on the player). Buying a level is the
// only thing that changes the level of that ability or effect. The owner is not owned. Saved as type 50.
class Skill : public engine::Ref, public DescribedObject {
public:
    // The level of a skill without an upper limit: it keeps it for ever.
    static constexpr int kUnlimitedLevel = -1;

    // The empty record a restore fills.
    Skill() = default;

    static Skill* createSkill(Actor* owner, const std::string& name, int level, int maxLevel, BuffModel* buff,
                              TurnActionModel* model, const std::string& description, _skillSlot slot,
                              bool tinyIcon);
    // The slot of a class-data word, matched whole and case-sensitively; 0 for any other word or none.
    static _skillSlot skillSlotForString(const char* word);

    // Within the limit (a max level of 0 or less has none) the level becomes `level`, except that a
    // skill at -1 keeps -1; then the buff model gets the stored level with the owner and the
    // turn-action model the stored level. Above the limit nothing happens.
    void setLevel(int level);
    // One purchase: `setLevel(getLevel() + 1)`.
    void gainLevel();

    BuffModel* getBuff() const { return buff_.get(); }
    void setBuff(BuffModel* buff);
    TurnActionModel* getTurnActionModel() const { return turnActionModel_.get(); }
    void setTurnActionModel(TurnActionModel* model);
    Actor* getOwner() const;
    void setOwner(Actor* owner);
    const std::string& getName() const { return name_; }
    int getLevel() const { return level_; }
    int getMaxLevel() const { return maxLevel_; }
    const std::string& getDescription() const { return description_; }
    _skillSlot getSkillSlot() const { return skillSlot_; }
    bool getHasTinyIcon() const { return tinyIcon_; }
    bool getPurchasedAtLeastOnce() const { return purchasedAtLeastOnce_; }
    void setPurchasedAtLeastOnce(bool purchased) { purchasedAtLeastOnce_ = purchased; }

    int getSerializeableType() const override { return 50; }

    // Registers type 50 with the object factory; harmless when it is already registered.
    static void registerSerializeableType();

protected:
    // "name" always; "level", "maxLevel", "skillSlot" unless 0; "turnActionModel", "buffModel" when
    // present; "description"; "tinyIcon", "purchasedAtLeastOnce" when true. Models of the wrong class
    // and a slot outside the tree read as none, with a log line.
    void describe(RecordArchive& archive) override;

private:
    engine::RefPtr<BuffModel> buff_;
    engine::RefPtr<TurnActionModel> turnActionModel_;
    engine::WeakRef<Actor> owner_;
    std::string name_;
    int level_ = 0;
    int maxLevel_ = 0;
    std::string description_;
    _skillSlot skillSlot_ = SkillSlotNone;
    bool tinyIcon_ = false;
    bool purchasedAtLeastOnce_ = false;
};
