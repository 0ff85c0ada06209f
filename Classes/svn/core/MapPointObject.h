#pragma once

#include "engine/base/Ref.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLSerializeableObject.h"

// A grid cell boxed as an engine object, so that cells can be kept in engine arrays. Saved as type 30,
// its point as a record of its own.
class MapPointObject : public engine::Ref, public VTLSerializeableObject {
public:
    // A new autoreleased box holding a copy of the point.
    static MapPointObject* create(MapPoint point);

    MapPointObject() = default;
    explicit MapPointObject(MapPoint point) : point_(point) {}

    MapPoint getMapPoint() const { return point_; }
    void setMapPoint(MapPoint point) { point_ = point; }
    int x() const { return point_.x; }
    int y() const { return point_.y; }

    void serializeCustomData() override;
    // Copies the coordinates of the restored point; anything else under the key leaves the box as it is.
    void initWithArchive(engine::Dictionary* dictionary) override;
    int getSerializeableType() const override { return 30; }

private:
    MapPoint point_;
};
