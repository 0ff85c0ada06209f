/*
 * Boxes a cell for engine containers and saves it as a nested record.
 */
#include "svn/core/MapPointObject.h"

MapPointObject* MapPointObject::create(MapPoint point) {
    auto* box = new MapPointObject(point);
    // Gives up the construction reference, so a caller that keeps the box must retain it.
    box->autorelease();
    return box;
}

void MapPointObject::describe(RecordArchive& archive) {
    archive.field("mpoMapPoint", point_, whenMissing(point_));
}
