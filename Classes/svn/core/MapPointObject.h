#pragma once

#include "engine/base/Ref.h"
#include "svn/core/MapPoint.h"

// A grid cell boxed as an engine object, so that cells can be kept in engine arrays.
class MapPointObject : public engine::Ref {
public:
    // A new autoreleased box holding a copy of the point.
    static MapPointObject* create(MapPoint point);

    MapPointObject() = default;
    explicit MapPointObject(MapPoint point) : point_(point) {}

    MapPoint getMapPoint() const { return point_; }
    void setMapPoint(MapPoint point) { point_ = point; }
    int x() const { return point_.x; }
    int y() const { return point_.y; }

private:
    MapPoint point_;
};
