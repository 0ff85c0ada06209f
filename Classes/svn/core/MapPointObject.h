#pragma once

#include "engine/base/Ref.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/MapPoint.h"

// A grid cell boxed as an engine object, so that cells can be kept in engine arrays. Saved as type 30,
// its point as a record of its own.
class MapPointObject : public engine::Ref, public DescribedObject {
public:
    // A new autoreleased box holding a copy of the point.
    static MapPointObject* create(MapPoint point);

    MapPointObject() = default;
    explicit MapPointObject(MapPoint point) : point_(point) {}

    MapPoint getMapPoint() const { return point_; }
    void setMapPoint(MapPoint point) { point_ = point; }
    int x() const { return point_.x; }
    int y() const { return point_.y; }

    int getSerializeableType() const override { return 30; }

protected:
    // The point under "mpoMapPoint"; a record without one leaves the box as it is.
    void describe(RecordArchive& archive) override;

private:
    MapPoint point_;
};
