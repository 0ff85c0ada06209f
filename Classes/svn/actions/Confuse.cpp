/*
 * Pays for a spell and, once the cast is over, moves the actor on the target cell to another team
 * for a number of turns. Both entry points share commonSetup and end in castFinished, which looks
 * the victim up only then, applies the buff, shows the effect and closes the turn. One effect
 * sprite belongs to the action and is reused for each cast.
 */
#include "svn/actions/Confuse.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kTurns = 8;
constexpr int kEffectZAboveTarget = 3;
const engine::Vec2 kEffectOffset(0.0f, 20.0f);

}  // namespace

Confuse::Confuse()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-fairy", "effects-fairy")),
      effect_(engine::Sprite::create("effects-fairy.png")) {
    engine::Animation* animation = animations_->getAnimation("confuse-effect");
    // The sprite starts on the first frame of the effect when there is one, and stays hidden until
    // a cast shows it.
    const engine::AnimationFrame* first = animation != nullptr ? animation->getFrame(0) : nullptr;
    if (first != nullptr && first->spriteFrame) {
        effect_->setDisplayFrame(first->spriteFrame.get());
    }
    effect_->setVisible(false);
}

Confuse* Confuse::create(Actor* actor, TurnActionModel* model) {
    Confuse* confuse = createAction<Confuse>(actor, model);
    confuse->setPrimaryMask(TileMask::createRangedTileMask());
    return confuse;
}

float Confuse::utilityOfExecution() {
    return energyUtility(this);
}

void Confuse::commonSetup() {
    Actor* caster = getActor();
    payEnergyCost(this);
    caster->setDirection(dominantDirectionToPoint(caster->getMapPoint(), getTargetLocation()));
    playSoundEffect("skill-confuse.wav");
}

void Confuse::beginExecution() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    cast(getActor(), this, &Confuse::castFinished, 0.5f);
}

void Confuse::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    castFinished();
    getActor()->idle();
}

void Confuse::castFinished() {
    Actor* caster = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    Actor* victim = map != nullptr ? map->actorAtPoint(getTargetLocation()) : nullptr;
    if (victim != nullptr) {
        // The old target may be on the victim's new side, so it is dropped before the team
        // changes.
        victim->setTarget(nullptr);
        // The sign depends on the caster: one on the players' team shifts the victim's team value
        // by -1, any other by +1.
        const float shift =
            caster != nullptr && caster->getTeam() == static_cast<float>(TeamPlayers) ? -1.0f : 1.0f;
        postBuffApplied(victim, StatBuffController::createNewStatBuffController("team", shift, kTurns,
                                                                                StackTypeReplace, true));
        // The sprite may still hang on the victim of an earlier cast, and a node can have only one
        // parent.
        effect_->removeFromParent();
        victim->addChild(effect_.get(), victim->getZOrder() + kEffectZAboveTarget);
        effect_->setPosition(kEffectOffset);
        flashSpellEffect(effect_.get(), animations_.get(), "confuse-effect");
    }
    // An empty cell still reports and ends the turn; the energy is spent all the same.
    postActionStepFinished();
    announceActorTurnEnded();
}
