/*
 * Heals the caster over several turns and strips his debuffs, all through posted messages.
 * commonSetup shows the flash and pays the energy; castFinished, reached through the cast or
 * called directly, posts the healing buff, then one removal for each debuff, then the step report
 * and the end of the turn.
 */
#include "svn/actions/Purify.h"

#include <vector>

#include "svn/actions/SpellSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffModel.h"
#include "svn/effects/PeriodicHealthChangeController.h"

namespace {

constexpr int kFlashZ = 2;
constexpr int kTurns = 6;
constexpr float kHealShare = 0.3f;

void postModelUnapplied(Actor* actor, BuffModel* model) {
    VTLMessage* message = VTLMessage::create(MessageTypeBuffModelUnapplied);
    message->setObjectForArg(actor, MessageArgActor);
    message->setObjectForArg(model, MessageArgBuff);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

Purify::Purify()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-fairy", "effects-fairy")),
      flash_(createHiddenSpellSprite("effects-fairy.png")) {
    if (flash_->getTexture() != nullptr) {
        flash_->getTexture()->setAliasTexParameters();
    }
}

Purify* Purify::create(Actor* actor, TurnActionModel* model) {
    return createAction<Purify>(actor, model);
}

float Purify::utilityOfExecution() {
    return energyUtility(this);
}

void Purify::commonSetup() {
    Actor* caster = getActor();
    // The flash is attached on the first use and stays on the caster, so later casts skip this and
    // only replay it. Adding a node that already has a parent is an error in such scene graphs.
    if (flash_->getParent() == nullptr) {
        caster->addChild(flash_.get(), kFlashZ);
        if (caster->getSprite() != nullptr) {
            flash_->setPosition(caster->getSprite()->getPosition());
        }
    }
    flashSpellEffect(flash_.get(), animations_.get(), "flash-purple");
    payEnergyCost(this);
}

void Purify::beginExecution() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    cast(getActor(), this, &Purify::castFinished, 0.5f);
}

void Purify::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    castFinished();
}

void Purify::castFinished() {
    Actor* caster = getActor();
    if (caster != nullptr) {
        // The share grows with the level and the fraction is dropped: 45 maximum health gives 13
        // at level 1 and 27 at level 2.
        const int amount =
            static_cast<int>(caster->getMaxHealth() * kHealShare * static_cast<float>(getModel()->level));
        postBuffApplied(caster, PeriodicHealthChangeController::createPeriodicHealthChangeController(
                                    HealthChangePurify, 1, amount, kTurns, StackTypeReplace));
        // Each removal may be delivered at once and change the caster's list, so the debuffs are
        // read from a copy taken before the first.
        std::vector<engine::RefPtr<BuffModel>> debuffs;
        // Entries of another type are passed over. The copy holds references, so a model stays
        // alive until its message is posted even if the caster's list lets go of it.
        for (engine::Ref* entry : *caster->getBuffModels()) {
            auto* model = dynamic_cast<BuffModel*>(entry);
            if (model != nullptr && model->isDebuff()) {
                debuffs.emplace_back(model);
            }
        }
        for (const engine::RefPtr<BuffModel>& model : debuffs) {
            postModelUnapplied(caster, model.get());
        }
    }
    // Outside the null test on purpose of order: the step and the turn are closed even when the
    // caster is gone.
    postActionStepFinished();
    announceActorTurnEnded();
}
