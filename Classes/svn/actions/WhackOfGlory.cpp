/*
 * Carries out a hammer blow in two stages. The begin methods turn the actor to the target and pay
 * through commonSetup, then schedule hammerImpact as an action on the actor; hammerImpact finds
 * the victim, works out landing cell and damage, and posts the attack. Both of its ways out end
 * the turn, so a begin method that got past its actor check has nothing more to do.
 */
#include "svn/actions/WhackOfGlory.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/LineTracing.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"

namespace {

constexpr int kWhackAccuracy = 110;
// The two shares are equal but independent: this one scales a player's strength, the next one the
// extra damage of a pinned victim.
constexpr float kStrengthShare = 0.8f;
constexpr float kPinnedShare = 0.8f;
constexpr float kMonsterWhack = 10.0f;
constexpr float kQuickImpact = 0.1f;
constexpr int kEffectZ = 1;
const engine::Vec2 kEffectOffset(4.0f, 8.0f);

}  // namespace

WhackOfGlory::WhackOfGlory()
    : effectSprite_(engine::Sprite::create("effects-crusader.png")),
      whackAnimations_(VTLAnimationLoader::animationSetWithName("whack", "whackofglory")) {
    effectSprite_->setVisible(false);
    effectSprite_->setPosition(0.0f, 8.0f);
}

WhackOfGlory* WhackOfGlory::create(Actor* actor, TurnActionModel* model) {
    WhackOfGlory* whack = createAction<WhackOfGlory>(actor, model);
    whack->setPrimaryMask(TileMask::createCrossTileMask());
    return whack;
}

// Energy equal to the cost is enough. commonSetup subtracts the cost without testing again, so
// this is where affordability is decided.
float WhackOfGlory::utilityOfExecution() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost()) ? 1.0f : 0.0f;
}

// The direction set here is read twice later: by beginExecution to choose the animations and by
// hammerImpact for the attack record.
void WhackOfGlory::commonSetup() {
    Actor* actor = getActor();
    actor->setDirection(directionToPoint(actor->getMapPoint(), getTargetLocation()));
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
}

// The hammer's glow has no left-facing frames: facing left it plays the right ones mirrored, and the
// mirroring is set afresh on every run.
void WhackOfGlory::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    // The glow is attached only while it has no parent, so a repeated run does not add it twice.
    // Its place replaces the constructor's and is measured from the body sprite, or from the
    // actor's origin when there is none.
    if (effectSprite_->getParent() == nullptr) {
        actor->addChild(effectSprite_.get(), kEffectZ);
        const engine::Vec2 body =
            actor->getSprite() != nullptr ? actor->getSprite()->getPosition() : engine::Vec2();
        effectSprite_->setPosition(body + kEffectOffset);
    }
    commonSetup();
    // Read only after commonSetup, which has just turned the actor.
    const _VTLDirection facing = actor->getDirection();
    const float duration = actor->playAnimation(appendDirectionToString("whack-", facing), false);
    const bool mirrored = facing == DirectionLeft;
    effectSprite_->setFlipX(mirrored);
    playEffectOnce(effectSprite_.get(), whackAnimations_.get(),
                   appendDirectionToString("whack-", mirrored ? DirectionRight : facing));
    playSoundEffect("skill-whack.wav");
    // The blow falls halfway through the swing: an animation of 0.6 s strikes after 0.3 s.
    actor->runAction(
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(duration / 2.0f),
                                               engine::CallFunc::create(this, &WhackOfGlory::hammerImpact)));
}

void WhackOfGlory::beginExecutionNoAnimation() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    commonSetup();
    actor->runAction(
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(kQuickImpact),
                                               engine::CallFunc::create(this, &WhackOfGlory::hammerImpact)));
}

// The victim is looked up at the moment of impact, so a target that left its cell during the swing
// is not hit. With no attack to bring the second report, both are made here before the turn ends.
void WhackOfGlory::hammerImpact() {
    Actor* actor = getActor();
    Actor* victim = actorOnCell(getTargetLocation());
    if (actor == nullptr || victim == nullptr) {
        postActionStepFinished();
        postActionStepFinished();
        announceActorTurnEnded();
        return;
    }
    const int level = getModel()->level;
    const MapPoint landing = knockbackLandingPoint(
        getTargetLocation(), directionToPoint(actor->getMapPoint(), getTargetLocation()),
        VTLRange(level, level + 1));
    // The cast cuts off the fraction: a player's strength of 12 gives 9.6, so 9 damage.
    float damage = dynamic_cast<Player*>(actor) != nullptr
                       ? static_cast<float>(static_cast<int>(actor->getStrength() * kStrengthShare))
                       : kMonsterWhack;
    // A landing cell of (-1, -1) means the victim cannot be pushed back. The damage is then
    // multiplied by 0.8 x (level + 1) and cut to a whole number again: 9 damage at level 2 becomes
    // 9 x 2.4 = 21.6, so 21.
    const bool pinned = landing == MapPoint(-1, -1);
    if (pinned) {
        damage =
            static_cast<float>(static_cast<int>(damage * (static_cast<float>(level + 1) * kPinnedShare)));
    }
    AttackInfo* record =
        AttackInfo::create(actor->getMapPoint(), AttackRangeMelee, damage, kWhackAccuracy, pinned, false,
                           DmgTypeMagic, oppositeDirection(actor->getDirection()), "", landing,
                           "Crusader whacked " + victim->getName(), nullptr);
    postAttackConnected(victim, record, this);
    postActionStepFinished();
    announceActorTurnEnded();
}
