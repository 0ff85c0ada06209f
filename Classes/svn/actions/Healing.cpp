#include "svn/actions/Healing.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kHealedShare = 1.5f;
constexpr float kQuickWait = 0.1f;
constexpr int kSpotlightZ = -1;
constexpr int kParticlesZ = 1;
const engine::Vec2 kLightOffset(0.0f, 8.0f);

void showOn(Actor* caster, engine::Sprite* sprite, int zOrder) {
    sprite->removeFromParent();
    caster->addChild(sprite, zOrder);
    sprite->setPosition(kLightOffset);
}

}  // namespace

Healing::Healing()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-crusader", "effects-crusader")),
      spotlight_(createHiddenSpellSprite("effects-crusader.png")),
      particles_(createHiddenSpellSprite("effects-crusader.png")) {}

Healing* Healing::create(Actor* actor, TurnActionModel* model) {
    return createAction<Healing>(actor, model);
}

float Healing::utilityOfExecution() {
    return energyUtility(this);
}

void Healing::executeSetup() {
    Actor* caster = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (map != nullptr) {
        getModel()->useForThisLevel(map->getLevelNum());
    }
    payEnergyCost(this);
    showOn(caster, spotlight_.get(), kSpotlightZ);
    flashSpellEffect(spotlight_.get(), animations_.get(), "spotlight");
    showOn(caster, particles_.get(), kParticlesZ);
    flashSpellEffect(particles_.get(), animations_.get(), "heal-particles");
    playSoundEffect("skill-heal.wav");
}

void Healing::beginExecution() {
    if (getActor() == nullptr) {
        return;
    }
    cast(getActor(), this, &Healing::castFinished, 0.5f);
    executeSetup();
}

void Healing::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    executeSetup();
    delay(kQuickWait, this, &Healing::castFinished);
}

void Healing::castFinished() {
    if (Actor* caster = getActor()) {
        caster->setHealthWithOverheal(
            static_cast<float>(static_cast<int>(caster->getMaxHealth() * kHealedShare)));
    }
    postActionStepFinished();
    announceActorTurnEnded();
}
