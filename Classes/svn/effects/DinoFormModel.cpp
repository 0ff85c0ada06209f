/*
 * Describes the form to the player and, when it takes effect, spreads its work over four separate
 * effects posted for the actor. This model keeps the name and the remaining turns, and those turns
 * set the length of the other four.
 */
#include "svn/effects/DinoFormModel.h"

#include "svn/core/MessagePosting.h"
#include "svn/effects/PolymorphController.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Actor.h"

namespace {

constexpr int kDinoFormTurns = 15;
constexpr const char* kDinoLook = "Dino";

}  // namespace

DinoFormModel* DinoFormModel::createDinoFormModel() {
    auto* model = new DinoFormModel();
    model->initBuffModel("Dino Form", StackTypeReplace, kDinoFormTurns, 1, "");
    model->autorelease();
    return model;
}

std::string DinoFormModel::displayDescription() {
    return "Eat monsters when you crit, which restores some belly. " + std::to_string(getDuration()) +
           " turns left";
}

std::string DinoFormModel::displayIconName() {
    return "buffs-dinoform-large.png";
}

std::string DinoFormModel::displayName() {
    return "Dino Form";
}

// The four effects last exactly as long as the form has left, so they all end at its last action end.
void DinoFormModel::applyToActor(Actor* actor) {
    if (actor != nullptr) {
        // Read once, so that all four get the same length even if the form has already used some
        // of its 15 turns.
        const int turns = getDuration();
        postBuffApplied(
            actor, PolymorphController::createPolymorphController(turns, kDinoLook, kDinoLook, kDinoLook));
        // The bonus is an amount, not a factor: a strength of 12 gains 12 and becomes 24.
        postBuffApplied(actor, StatBuffController::createNewStatBuffController(
                                   "strength", actor->getStrength(), turns, StackTypeStack, false));
        // Twice the present maximum comes on top of it, which makes three times: 50 gains 100 and
        // becomes 150.
        postBuffApplied(actor, StatBuffController::createNewStatBuffController(
                                   "maxHealth", 2.0f * actor->getMaxHealth(), turns, StackTypeStack, false));
        postBuffApplied(actor, StatBuffController::createNewStatBuffController("onlyAffectingSelf", 1.0f,
                                                                               turns, StackTypeStack, false));
    }
    // Runs last, and also without an actor, when the four effects are skipped.
    BuffModel::applyToActor(actor);
}
