/*
 * Hangs an icon with an endless bob on the monster's sprite for traits that have a picture, once
 * at construction, so traits gained later add none here. When the monster dies, actorDied filters
 * the message, lets the base class handle the death and then posts a fresh MonsterDeathController
 * onto the corpse as a buff.
 */
#include "svn/loop/MonsterController.h"

#include "engine/actions/EaseSineOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/MonsterDeathController.h"
#include "svn/world/Monster.h"

namespace {

// The picture of a trait shown over the monster, or none for a trait without one.
const char* traitIconFor(const std::string& trait) {
    if (trait == "Love") {
        return "heart.png";
    }
    if (trait == "Peace") {
        return "peace.png";
    }
    return nullptr;
}

engine::Action* bobForever() {
    const float height = MonsterController::kBobHeight;
    const float seconds = MonsterController::kBobSeconds;
    // The two moves cancel out, 12 points up and 12 down in 0.8 s each, so the icon is back at its
    // start after 1.6 s and does not drift however long it repeats.
    return engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
        engine::EaseSineOut::create(engine::MoveBy::create(seconds, engine::Vec2(0.0f, height))),
        engine::EaseSineOut::create(engine::MoveBy::create(seconds, engine::Vec2(0.0f, -height)))));
}

}  // namespace

MonsterController* MonsterController::create(Monster* monster) {
    auto* controller = new MonsterController(monster);
    controller->autorelease();
    return controller;
}

MonsterController::MonsterController(Monster* monster) : ActorController(monster), monster_(monster) {
    if (monster != nullptr) {
        addTraitIcons(monster);
    }
}

Monster* MonsterController::getMonster() const {
    return monster_.get();
}

void MonsterController::addTraitIcons(Monster* monster) {
    engine::Sprite* sprite = monster->getSprite();
    if (sprite == nullptr) {
        return;
    }
    for (const std::string& trait : monster->getTraitNames()) {
        const char* picture = traitIconFor(trait);
        if (picture == nullptr) {
            continue;
        }
        engine::Sprite* icon = engine::Sprite::create(picture);
        icon->setPosition(engine::Vec2(kTraitIconX, kTraitIconY));
        // As a child of the sprite the icon follows it, and its position counts from the sprite,
        // not from the map.
        sprite->addChild(icon, 1);
        icon->runAction(bobForever());
    }
}

void MonsterController::actorDied(VTLMessage* message) {
    // However often the death reaches it, the corpse is cleaned up once and keeps its clean-up.
    if (!isForOwnActor(message) || corpseCleanupPosted_) {
        return;
    }
    // Set before the base handling runs, so a death message arriving during that call already
    // stops at the check above.
    corpseCleanupPosted_ = true;
    ActorController::actorDied(message);
    postBuffApplied(getActor(), MonsterDeathController::createMonsterDeathController());
}
