/*
 * Shows a consumable being used and ends the turn. Both begin methods give up on a missing actor,
 * then pair commonSetup, which shows the item and plays its sound, with castFinished, which ends
 * the turn: the animated one hands castFinished to the cast, the other calls it directly. Without
 * a setItem beforehand the turn still ends, but nothing is shown or heard.
 */
#include "svn/actions/UseItem.h"

#include "engine/actions/EaseSineOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "svn/core/SoundEffects.h"

namespace {

constexpr int kItemZ = 1;
constexpr float kRiseSeconds = 0.4f;
const engine::Vec2 kRise(0.0f, 20.0f);

}  // namespace

UseItem* UseItem::create(Actor* actor, TurnActionModel* model) {
    return createAction<UseItem>(actor, model);
}

float UseItem::utilityOfExecution() {
    return 1.0f;
}

void UseItem::commonSetup() {
    Actor* user = getActor();
    if (!item_) {
        return;
    }
    if (engine::Sprite* sprite = item_->getInvSprite(true)) {
        user->addChild(sprite, kItemZ);
        // MoveBy is relative, so the sprite starts from the user's origin on each use.
        sprite->setPosition(engine::Vec2(0.0f, 0.0f));
        sprite->runAction(engine::Sequence::create(
            engine::Show::create(), engine::EaseSineOut::create(engine::MoveBy::create(kRiseSeconds, kRise)),
            engine::Hide::create()));
    }
    playSoundEffect(item_->getConsumeEffectSound().c_str());
}

void UseItem::beginExecution() {
    if (getActor() == nullptr) {
        return;
    }
    cast(getActor(), this, &UseItem::castFinished, 0.5f);
    commonSetup();
}

void UseItem::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    castFinished();
    commonSetup();
}

void UseItem::castFinished() {
    announceActorTurnEnded();
}
