/*
 * Implements hunger as a permanent buff that ticks on its actor. A tick either drains the belly or
 * takes health, then chooses the icon name, which `displayDescription` in turn reads to pick its
 * text.
 */
#include "svn/effects/HungerModel.h"

#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectDisplay.h"
#include "svn/world/Actor.h"

namespace {

constexpr float kHungryBelly = 10.0f;
constexpr const char* kHungerIcon = "buffs_hunger.png";

void postIndirectDamage(Actor* actor) {
    VTLMessage* message = VTLMessage::create(MessageTypeIndirectDamageApplied);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

HungerModel* HungerModel::createHungerModel(float bellyPerTick) {
    auto* model = new HungerModel();
    model->initBuffModel("Hunger", StackTypeStack, -1, 1, "");
    model->bellyPerTick_ = bellyPerTick;
    model->autorelease();
    return model;
}

std::string HungerModel::displayDescription() {
    // The icon name doubles as the hungry flag, so the urgent text appears once a tick leaves the
    // belly below 10, not only at 0.
    if (!getIconName().empty()) {
        return "You are starving to death! \"Use\" a Heal Meal, Roasted food or other food item quick, or "
               "you'll starve!";
    }
    return "As you progress, you will get more hungry. When your belly reaches 0, you begin taking damage "
           "each turn.";
}

std::string HungerModel::displayIconName() {
    return getIconName();
}

void HungerModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("bellyPerTick", bellyPerTick_);
}

void HungerModel::tickForActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    // Draining and damage exclude each other within a tick. With a belly of 0.5 and a drain of 1,
    // this tick leaves -0.5 and costs no health; the next one takes 1 health.
    if (actor->getBelly() > 0.0f) {
        actor->setBelly(actor->getBelly() - bellyPerTick_);
    } else {
        actor->setHealthWithOverheal(actor->getHealth() - 1.0f);
        showDamageOverActor(actor, 1);
        postIndirectDamage(actor);
    }
    // Tested after the drain, so a belly falling from 10.5 to 9.5 shows the icon in the same tick;
    // exactly 10 does not.
    setIconName(actor->getBelly() < kHungryBelly ? kHungerIcon : "");
}
