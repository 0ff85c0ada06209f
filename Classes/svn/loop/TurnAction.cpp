/*
 * Holds what turn actions share: the actor, the model, two target cells and the masks that propose
 * cells. getTargetingOffsets passes a mask's offsets through offersTarget, which judges them by
 * where the actor and the others stand at that moment, so the list should be asked for again after
 * a move. Subclasses supply the execution and use the turn-end message and the cast helper from
 * here.
 */
#include "svn/loop/TurnAction.h"

#include "svn/core/LineTracing.h"
#include "svn/core/VTLDirection.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kTargetAnyCell = 1;
constexpr int kTargetEnterableCell = 2;
constexpr int kTargetEnemy = 3;
constexpr int kTargetAlly = 4;
// Actors on team 4 or above are not offered as enemies, but they can still be offered to their own
// team as allies.
constexpr float kFirstUntargetableTeam = 4.0f;

}  // namespace

TurnAction::~TurnAction() = default;

void TurnAction::initWithActor(Actor* actor, TurnActionModel* model) {
    actor_ = actor;
    model_ = model;
}

bool TurnAction::canExecuteTurnAction() {
    Actor* actor = getActor();
    // Energy equal to the cost is enough: 8 pays for an action that costs 8.
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost());
}

std::vector<MapPoint> TurnAction::getTargetingOffsets(int which) {
    std::vector<MapPoint> offsets;
    TileMask* mask = which == 1 ? primaryMask_.get() : secondaryMask_.get();
    if (which == 1) {
        target2Location_ = MapPointMake(-1, -1);
    }
    // offersTarget uses the actor, the model and the level without checking them, so this test has
    // to come first.
    if (mask == nullptr || getActor() == nullptr || !model_ || VTLMap::getSharedMap() == nullptr) {
        return offsets;
    }
    for (const MapPoint& offset : mask->getContainedOffsets()) {
        if (offersTarget(offset)) {
            offsets.push_back(offset);
        }
    }
    return offsets;
}

// The primary targeting type judges the cells of both masks. Cells off the grid hold nobody and cannot
// be entered.
bool TurnAction::offersTarget(MapPoint offset) const {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint here = actor->getMapPoint();
    const MapPoint cell = here + offset;
    Actor* occupant = map->actorAtPoint(cell);
    const int type = model_->targetingType;
    if (type == kTargetEnemy || type == kTargetAlly) {
        // The flag binds players alone; a monster may target an actor that players cannot.
        const bool hiddenFromPlayers =
            dynamic_cast<Player*>(actor) != nullptr && occupant != nullptr && !occupant->getPlayerCanTarget();
        // Past this point the enemy and ally cases can rely on an occupant.
        if (occupant == nullptr || hiddenFromPlayers) {
            return false;
        }
    }
    const bool enterable = map->getTileAtPoint(cell)->canActorEnterTile();
    bool offered = false;
    switch (type) {
        case kTargetAnyCell:
            offered = enterable || occupant != nullptr;
            break;
        case kTargetEnterableCell:
            offered = enterable;
            break;
        case kTargetEnemy:
            offered = occupant->getTeam() != actor->getTeam() && occupant->getTeam() < kFirstUntargetableTeam;
            break;
        case kTargetAlly:
            offered = occupant->getTeam() == actor->getTeam();
            break;
        // A model whose targeting type is 0, or otherwise outside 1 to 4, is offered no cells.
        default:
            break;
    }
    if (!offered || !model_->targetingRequiresLineOfSight) {
        return offered;
    }
    // Walls stop the line; actors do not.
    int passed = 0;
    MapPoint stop;
    return traceLineBetweenPoints(here, cell, passed, stop, nullptr, nullptr, false, false, false);
}

void TurnAction::setPrimaryMask(TileMask* mask) {
    primaryMask_ = mask;
}

void TurnAction::setSecondaryMask(TileMask* mask) {
    secondaryMask_ = mask;
}

float TurnAction::utilityOfExecution() {
    // Not 0, so an action without its own scoring always counts as usable.
    return 1.0f;
}

bool TurnAction::takesTurnForPlayer() {
    // An action without a model takes the turn and, by getEnergyCost, costs nothing.
    return model_ ? model_->takesTurnForPlayer : true;
}

int TurnAction::getEnergyCost() const {
    return model_ ? model_->energyCost : 0;
}

void TurnAction::resetTargeting() {
    targetLocation_ = MapPointMake(-1, -1);
    target2Location_ = MapPointMake(-1, -1);
}

void TurnAction::announceActorTurnEnded() {
    VTLMessage* message = VTLMessage::create(MessageTypeActorActionEnded);
    message->setObjectForArg(getActor(), MessageArgActor);
    message->setObjectForArg(this, MessageArgTurnAction);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// cast scales this length by its factor: a 0.8 second animation with a factor of 0.5 calls back
// after 0.4 seconds.
float TurnAction::castDuration(Actor* caster) {
    return caster != nullptr
               ? caster->playAnimation(appendDirectionToString("cast-", caster->getDirection()), false)
               : 0.0f;
}
