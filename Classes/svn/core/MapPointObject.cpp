#include "svn/core/MapPointObject.h"

MapPointObject* MapPointObject::create(MapPoint point) {
    auto* box = new MapPointObject(point);
    box->autorelease();
    return box;
}

void MapPointObject::serializeCustomData() {
    serializeObj("mpoMapPoint", &point_);
}

void MapPointObject::initWithArchive(engine::Dictionary* dictionary) {
    MapPoint restored;
    if (deserializeValue(dictionary, "mpoMapPoint", restored)) {
        point_.x = restored.x;
        point_.y = restored.y;
    }
}
