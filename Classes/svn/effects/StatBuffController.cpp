/*
 * Creates controllers for stat buffs, picks their icons and ends sleep when the sleeper is hurt. A
 * new controller gets one model with its icon already chosen, while a restored one takes its
 * models from the saved array. Damage messages are dealt with here alone; all others go to the
 * base controller.
 */
#include "svn/effects/StatBuffController.h"

#include "svn/core/VTLMessage.h"
#include "svn/world/Actor.h"

namespace {

std::string iconWordForStat(const std::string& stat, float amount, _stackType stackType) {
    // An amount of 0 counts as not positive and gets the lowering icon.
    const bool positive = amount > 0.0f;
    if (isOneOf(stat, {"armor", "Armor"})) {
        // Armour of -5 gives "soften" with StackTypeReplace and "acid" with any other stack type.
        return positive ? "armor" : (stackType == StackTypeReplace ? "soften" : "acid");
    }
    if (isOneOf(stat, {"health", "Health"})) {
        return positive ? "healthup" : "healthdown";
    }
    if (isOneOf(stat, {"energy", "Energy"})) {
        return positive ? "energyup" : "energydown";
    }
    if (isOneOf(stat, {"strength", "Strength"})) {
        return positive ? "strengthen" : "weaken";
    }
    if (isOneOf(stat, {"team", "Team"})) {
        // Here the amount itself decides, not its sign: exactly 4 is "pacify", anything else
        // "confuse".
        return amount == 4.0f ? "pacify" : "confuse";
    }
    if (isOneOf(stat, {"immobilized", "Immobilized"})) {
        return "immobilize";
    }
    if (isOneOf(stat, {"accuracy", "Accuracy"})) {
        return positive ? "accuracyup" : "accuracydown";
    }
    if (isOneOf(stat, {"stunned", "Stunned"})) {
        return "stun";
    }
    if (isOneOf(stat, {"Sleep", "sleep"})) {
        return "sleep";
    }
    if (isOneOf(stat, {"resistance", "Resistance", "Magic Resistance", "magicResist"})) {
        return "resistance";
    }
    return "";
}

}  // namespace

std::string StatBuffController::iconNameForStat(const std::string& stat, float amount, _stackType stackType) {
    const std::string word = iconWordForStat(stat, amount, stackType);
    // A stat without a word gets no icon name at all, rather than "buffs_.png".
    return word.empty() ? "" : "buffs_" + word + ".png";
}

StatBuffController* StatBuffController::createNewStatBuffController(const char* stat, float amount, int dur,
                                                                    _stackType stackType, bool showIcon) {
    // A null stat becomes an empty name, since a std::string must not be built from null.
    const std::string statName = stat != nullptr ? stat : "";
    const std::string icon = showIcon ? iconNameForStat(statName, amount, stackType) : "";
    StatBuffController* controller = new StatBuffController();
    controller->initWithInitialModel(
        StatBuffModel::createStatBuffModel(statName.c_str(), amount, dur, stackType, 1, icon.c_str()));
    controller->autorelease();
    return controller;
}

StatBuffController* StatBuffController::createStatBuffController(engine::Array* models, Actor* actor) {
    StatBuffController* controller = new StatBuffController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

void StatBuffController::initializeDefaultRegistry() {
    addMessageTypeToRegistry(MessageTypeDamageDealt);
    BuffController::initializeDefaultRegistry();
}

void StatBuffController::updateWithMessage(VTLMessage* message) {
    if (message->getType() != MessageTypeDamageDealt) {
        BuffController::updateWithMessage(message);
        return;
    }
    Actor* actor = getActor();
    // Damage to others, or to an actor whose buffs hold no sleep, changes nothing. One sleep model
    // is enough to remove the whole controller.
    if (actor != nullptr && message->objectForArg(MessageArgDefender) == actor && holdsSleep()) {
        removeSelf();
    }
}

bool StatBuffController::holdsSleep() const {
    return anyBuffModel([](BuffModel* model) {
        // A model that is not a stat buff gives null here and counts as no sleep.
        auto* statModel = engine::refAs<StatBuffModel>(model);
        return statModel != nullptr && statModel->isSleep();
    });
}
