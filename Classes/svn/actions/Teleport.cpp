/*
 * Offers cells across the actor's facing, then hops in two steps: commonSetup changes the map
 * record and materialize later brings the node after it by jump_. Turns are held from the first
 * step to the end of the second, so a cast that has run commonSetup must also reach materialize.
 */
#include "svn/actions/Teleport.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLDirection.h"
#include "svn/world/VTLMap.h"

namespace {

// Two sides of three hops fill the six entries of offsets_ exactly; a longer reach needs a larger
// array.
constexpr int kFarthestHop = 3;

}  // namespace

Teleport* Teleport::create(Actor* actor, TurnActionModel* model) {
    return createAction<Teleport>(actor, model);
}

float Teleport::utilityOfExecution() {
    return energyUtility(this);
}

std::vector<MapPoint> Teleport::getTargetingOffsets(int) {
    std::vector<MapPoint> offered;
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return offered;
    }
    const _VTLDirection facing = actor->getDirection();
    const bool vertical = facing == DirectionUp || facing == DirectionDown;
    const _VTLDirection sides[] = {vertical ? DirectionLeft : DirectionUp,
                                   vertical ? DirectionRight : DirectionDown};
    std::size_t stored = 0;
    for (_VTLDirection side : sides) {
        const MapPoint step = mapPointInDirection(MapPoint(0, 0), side);
        for (int distance = 1; distance <= kFarthestHop; ++distance) {
            const MapPoint offset(step.x * distance, step.y * distance);
            // Stored before the tile test, so offsets_ holds blocked hops too. A blocked near cell
            // does not hide a free one behind it. Facing up gives (-1, 0) to (-3, 0), then (1, 0)
            // to (3, 0).
            offsets_[stored++] = offset;
            if (map->getTileAtPoint(actor->getMapPoint() + offset)->canActorEnterTile()) {
                offered.push_back(offset);
            }
        }
    }
    return offered;
}

void Teleport::commonSetup() {
    Actor* actor = getActor();
    payEnergyCost(this);
    // Measured before the map move; afterwards the recorded cell is the target and the difference
    // would be zero.
    jump_ = VTLMap::centerOfPoint(getTargetLocation()) - VTLMap::centerOfPoint(actor->getMapPoint());
    VTLMap::getSharedMap()->moveActorToPoint(actor, getTargetLocation());
    postActorMessage(MessageTypeHoldTurns, nullptr);
    playSoundEffect("skill-teleport.wav");
}

void Teleport::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    afterOnActor(actor, actor->playAnimation("teleport", false), this, &Teleport::materialize);
}

void Teleport::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    materialize();
}

void Teleport::materialize() {
    Actor* actor = getActor();
    actor->setPosition(actor->getPosition() + jump_);
    actor->playAnimation("materialize", false);
    postActorMessage(MessageTypeActorMoved, actor);
    // Announced while the turns are still held; after the release this end would count against the
    // turn.
    announceActorTurnEnded();
    postActorMessage(MessageTypeReleaseTurns, nullptr);
}
