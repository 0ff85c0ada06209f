/*
 * Pays for a hymn, shows two sprites around the caster and hands out three timed buffs. The
 * animated path starts the cast, then the spotlight and the shield, and castFinished follows as
 * the cast's callback; the other path goes straight from payment to castFinished. The sprites are
 * made once and reused, so each showing first goes through placeOnLevel, which clears what the
 * last one left. The visuals report nothing: castFinished alone reports the step and ends the
 * turn.
 */
#include "svn/actions/Martyrin.h"

#include <cstdio>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "svn/actions/SpellSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/effects/MartyrinController.h"
#include "svn/effects/ProjectileReflectorController.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kTurns = 8;
constexpr float kArmor = 10.0f;
constexpr float kCastShare = 2.0f;
constexpr int kShieldZAbove = 10;
constexpr int kSpotlightZBelow = 1;
constexpr unsigned kHolds = 8;
constexpr float kShieldWaits = 6.0f;
constexpr float kSpotlightFade = 0.2f;
constexpr float kShieldFade = 0.3f;
constexpr std::uint8_t kOpaque = 255;

// The steps one after the other.
engine::FiniteTimeAction* inTurn(const std::vector<engine::FiniteTimeAction*>& steps) {
    // There must be at least one step, since front() on an empty vector is undefined;
    // showSpotlight meets this by putting Show in first. Three steps become ((a, b), c), which
    // plays them as a, b, c.
    engine::FiniteTimeAction* chained = steps.front();
    for (std::size_t index = 1; index < steps.size(); ++index) {
        chained = engine::Sequence::createWithTwoActions(chained, steps[index]);
    }
    return chained;
}

// Readies a sprite for another showing. The last FadeOut left it at opacity 0, and an action still
// running from an earlier cast would fade or hide it in the middle of the new one. Start new
// actions only after this call, or stopAllActions drops them too.
void placeOnLevel(engine::Sprite* sprite, const engine::Vec2& position, int zOrder) {
    // A sprite created while there was no shared map has no parent, and so no order to change.
    if (sprite->getParent() != nullptr) {
        sprite->getParent()->reorderChild(sprite, zOrder);
    }
    sprite->setPosition(position);
    sprite->setOpacity(kOpaque);
    sprite->stopAllActions();
}

}  // namespace

Martyrin::Martyrin()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-crusader", "effects-crusader")),
      shield_(createHiddenSpellSprite("effects-crusader.png")),
      spotlight_(createHiddenSpellSprite("effects-crusader.png")) {
    if (shield_->getTexture() != nullptr) {
        shield_->getTexture()->setAliasTexParameters();
    }
}

// The sprites join the map once, here, and stay on it between casts, hidden again by the Hide that
// closes each showing.
Martyrin* Martyrin::create(Actor* actor, TurnActionModel* model) {
    Martyrin* martyrin = createAction<Martyrin>(actor, model);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->addChild(martyrin->shield_.get());
        map->addChild(martyrin->spotlight_.get());
    }
    return martyrin;
}

float Martyrin::utilityOfExecution() {
    return energyUtility(this);
}

void Martyrin::commonExecInit() {
    payEnergyCost(this);
    playSoundEffect("skill-hymnal.wav");
}

void Martyrin::beginExecution() {
    Actor* crusader = getActor();
    if (crusader == nullptr) {
        return;
    }
    commonExecInit();
    cast(crusader, this, &Martyrin::castFinished, kCastShare);
    showSpotlight();
    showShield();
}

void Martyrin::showSpotlight() {
    Actor* crusader = getActor();
    // One below the caster's z-order puts the light behind him, while the shield, ten above, is
    // drawn in front.
    placeOnLevel(spotlight_.get(), crusader->getPosition(), crusader->getZOrder() - kSpotlightZBelow);
    std::vector<engine::FiniteTimeAction*> steps{engine::Show::create()};
    // An animation missing from the set is left out of the chain, so at the least the spotlight
    // shows, fades and hides.
    if (engine::Animation* opening = animations_->getAnimation("spotlight-show")) {
        steps.push_back(engine::Animate::create(opening));
    }
    if (engine::Animation* hold = animations_->getAnimation("spotlight-hold")) {
        steps.push_back(engine::Repeat::create(engine::Animate::create(hold), kHolds));
    }
    if (engine::Animation* closing = animations_->getAnimation("spotlight-fade")) {
        steps.push_back(engine::Animate::create(closing));
    }
    steps.push_back(engine::FadeOut::create(kSpotlightFade));
    steps.push_back(engine::Hide::create());
    spotlight_->runAction(inTurn(steps));
}

void Martyrin::showShield() {
    Actor* crusader = getActor();
    placeOnLevel(shield_.get(), crusader->getPosition(), crusader->getZOrder() + kShieldZAbove);
    const float shieldLength = spellAnimationLength(animations_.get(), "shield");
    // With a shield animation of 0.5 s the wait is 6 x 0.5 = 3 s and the fade ends at 3.3 s, while
    // eight repeats take 4 s. The shield is thus hidden before its shine runs out, and does not
    // freeze on a last frame.
    engine::FiniteTimeAction* fading = engine::Sequence::create(
        engine::Show::create(), engine::DelayTime::create(kShieldWaits * shieldLength),
        engine::FadeOut::create(kShieldFade), engine::Hide::create());
    engine::Animation* shine = animations_->getAnimation("shield");
    shield_->runAction(shine != nullptr
                           ? static_cast<engine::FiniteTimeAction*>(engine::Spawn::createWithTwoActions(
                                 fading, engine::Repeat::create(engine::Animate::create(shine), kHolds)))
                           : fading);
}

void Martyrin::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonExecInit();
    castFinished();
}

// The buffs are posted before the step report and the end of the turn. All three last kTurns, the
// number the log lines print as well, so a change to the constant keeps effect and text in step.
void Martyrin::castFinished() {
    Actor* crusader = getActor();
    postBuffApplied(crusader, StatBuffController::createNewStatBuffController("armor", kArmor, kTurns,
                                                                              StackTypeStack, true));
    postBuffApplied(crusader, ProjectileReflectorController::createProjectileReflectorController(kTurns));
    postBuffApplied(crusader, MartyrinController::createMartyrinController(kTurns));
    postActionStepFinished();
    announceActorTurnEnded();
    postLogText("Martyred!");
    char line[64];
    std::snprintf(line, sizeof line, "Armor boosted for %i turns", kTurns);
    postLogText(line);
    std::snprintf(line, sizeof line, "Projectile shield for %i turns", kTurns);
    postLogText(line);
}
