/*
 * Puts the actor beside its target by changing its map cell and its node position together.
 * getTargetingOffsets supplies the landing cells, commonSetup pays and replaces a choice that has
 * been taken, and port makes the move. The animated path plays "teleport" first and goes on to
 * materializeAndPort afterwards, which is why port tests the cell once more. Each path announces
 * the end of the turn once, whether the jump succeeds or is given up.
 */
#include "svn/actions/NinjaPort.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLDirection.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kNearestPort = 2;
constexpr std::uint8_t kOpaque = 255;

}  // namespace

NinjaPort* NinjaPort::create(Actor* actor, TurnActionModel* model) {
    NinjaPort* port = createAction<NinjaPort>(actor, model);
    port->setPrimaryMask(TileMask::createRangedTileMask());
    return port;
}

float NinjaPort::utilityOfExecution() {
    Actor* actor = getActor();
    if (energyUtility(this) == 0.0f || actor->getTarget() == nullptr) {
        return 0.0f;
    }
    // The comparison is strict: a distance of 2 gives 0, a distance of 3 gives 1.
    return cheapDistanceBetweenPoints(actor->getMapPoint(), actor->getTarget()->getMapPoint()) > kNearestPort
               ? 1.0f
               : 0.0f;
}

// The argument is ignored. Offsets are relative to the actor, as the mask test and commonSetup
// expect, although the candidates are found from the target's cell and facing.
std::vector<MapPoint> NinjaPort::getTargetingOffsets(int) {
    std::vector<MapPoint> offered;
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    Actor* target = actor != nullptr ? actor->getTarget() : nullptr;
    if (target == nullptr || map == nullptr || getPrimaryMask() == nullptr) {
        return offered;
    }
    const _VTLDirection facing = target->getDirection();
    const MapPoint candidates[] = {mapPointInDirection(target->getMapPoint(), oppositeDirection(facing)),
                                   mapPointInDirection(target->getMapPoint(), facing)};
    for (const MapPoint& cell : candidates) {
        const MapPoint offset = cell - actor->getMapPoint();
        if (map->getTileAtPoint(cell)->canActorEnterTile() &&
            getPrimaryMask()->doesTileMaskContainOffset(offset)) {
            offered.push_back(offset);
        }
    }
    return offered;
}

void NinjaPort::commonSetup() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    payEnergyCost(this);
    if (map->actorAtPoint(getTargetLocation()) != nullptr) {
        // (-1, -1) stands for no cell. If no offered cell is free it stays in place, targetIsOnMap
        // fails and the turn ends without a jump; the energy has been paid by then.
        setTargetLocation(MapPoint(-1, -1));
        for (const MapPoint& offset : getTargetingOffsets(1)) {
            const MapPoint cell = actor->getMapPoint() + offset;
            if (map->actorAtPoint(cell) == nullptr) {
                setTargetLocation(cell);
            }
        }
    }
    if (Actor* target = actor->getTarget()) {
        actor->setDirection(directionToPoint(getTargetLocation(), target->getMapPoint()));
    }
}

bool NinjaPort::targetIsOnMap() const {
    return VTLMap::getSharedMap()->isPointOnMap(getTargetLocation());
}

void NinjaPort::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    if (!targetIsOnMap()) {
        announceActorTurnEnded();
        return;
    }
    afterOnActor(actor, actor->playAnimation("teleport", false), this, &NinjaPort::materializeAndPort);
}

void NinjaPort::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    if (!targetIsOnMap()) {
        announceActorTurnEnded();
        return;
    }
    // The jump comes first here, so the end of the turn is announced before the materialize
    // animation and its sound start.
    port();
    materialize();
}

void NinjaPort::materializeAndPort() {
    materialize();
    port();
}

void NinjaPort::materialize() {
    getActor()->playAnimation("materialize", false);
    playSoundEffect("assassin_teleport.wav");
}

// Both ways out announce the end of the turn, so callers must not do it again after calling this.
void NinjaPort::port() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    // Another actor may have stepped onto the cell while the blink played: the ninja then stays.
    if (!map->canActorMoveToPoint(actor, getTargetLocation())) {
        announceActorTurnEnded();
        return;
    }
    // Worked out before moveActorToPoint, while the actor's map point is still the old cell;
    // afterwards the difference could come out as zero and the node would stay behind.
    const engine::Vec2 jump =
        VTLMap::centerOfPoint(getTargetLocation()) - VTLMap::centerOfPoint(actor->getMapPoint());
    map->moveActorToPoint(actor, getTargetLocation());
    // Adding the difference, instead of setting the new centre, keeps whatever offset the node had
    // from the centre of its old cell.
    actor->setPosition(actor->getPosition() + jump);
    if (actor->getSprite() != nullptr) {
        actor->getSprite()->setOpacity(kOpaque);
    }
    announceActorTurnEnded();
}
