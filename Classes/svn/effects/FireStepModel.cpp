/*
 * Leaves fire one tick behind the actor: each tick compares the remembered cell with the present
 * one and burns the old cell once the actor has left it.
 */
#include "svn/effects/FireStepModel.h"

#include "svn/core/RecordArchive.h"
#include "svn/world/Actor.h"
#include "svn/world/FireTile.h"
#include "svn/world/VTLMap.h"

namespace {

const MapPoint kNoCell(-1, -1);

}  // namespace

FireStepModel* FireStepModel::createFireStepModel() {
    auto* model = new FireStepModel();
    model->initBuffModel("Fire Step", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void FireStepModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("previousLocation", previousLocation_, whenMissing(kNoCell));
}

void FireStepModel::tickForActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    const MapPoint here = actor->getMapPoint();
    VTLMap* map = VTLMap::getSharedMap();
    // On a first tick the remembered cell is still kNoCell, so nothing burns.
    if (map != nullptr && previousLocation_ != kNoCell && previousLocation_ != here &&
        map->isPointOnMap(previousLocation_)) {
        FireTile* fire = FireTile::create();
        fire->setInitialMapPoint(previousLocation_);
        map->addTileAgent(fire);
    }
    // Must follow the test, which needs the old cell: going from (3, 4) to (3, 5) burns (3, 4).
    previousLocation_ = here;
}
