/*
 * Gives the attacker energy for a killing blow, then reports it with a log line, a sound and a
 * flash on a sprite the model keeps for reuse. All three depend on the energy really having risen.
 */
#include "svn/effects/AuraSiphonModel.h"

#include <cmath>
#include <string>

#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/effects/EffectSprites.h"
#include "svn/world/Actor.h"

// The sprite's initializer reads animations_, so that member must stay declared before
// auraSprite_.
AuraSiphonModel::AuraSiphonModel()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-fairy", "effects-fairy")),
      auraSprite_(spriteShowingFirstFrame("effects-fairy.png", animations_.get(), "aura")) {}

AuraSiphonModel* AuraSiphonModel::createAuraSiphonModel() {
    auto* model = new AuraSiphonModel();
    model->initBuffModel("Aura Siphon", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

// The log names the blow's damage even when the maximum energy cut the gain short.
void AuraSiphonModel::attackSucceeded(Actor* attacker, AttackInfo* info) {
    if (getLevel() == 0 || attacker == nullptr || info == nullptr) {
        return;
    }
    const int amount = static_cast<int>(std::trunc(info->damage));
    // Energy is read again after the setter to see what was really gained. With 10.6 energy and
    // 7.9 damage, amount is 7, the energy becomes 17.6 and the gain is trunc(17.6 - 10) = 7.
    const float oldEnergy = std::trunc(attacker->getEnergy());
    attacker->setEnergy(attacker->getEnergy() + static_cast<float>(amount));
    const int gain = static_cast<int>(std::trunc(attacker->getEnergy() - oldEnergy));
    if (gain == 0) {
        return;
    }
    postLogText(("Aura Siphon restored " + std::to_string(amount) + " energy").c_str());
    // The sprite is attached once and takes the body's position only then; later flashes reuse it.
    if (auraSprite_->getParent() == nullptr) {
        attacker->addChild(auraSprite_.get(), 1);
        if (engine::Sprite* body = attacker->getSprite()) {
            auraSprite_->setPosition(body->getPosition());
        }
    }
    playSoundEffect("skill-aurasiphon.wav");
    if (engine::FiniteTimeAction* flash = animateOnce(animations_.get(), "aura")) {
        auraSprite_->runAction(flash);
    }
}
