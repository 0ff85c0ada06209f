#include "svn/core/MapPointObject.h"

MapPointObject* MapPointObject::create(MapPoint point) {
    auto* box = new MapPointObject(point);
    box->autorelease();
    return box;
}
