#pragma once

#include "svn/core/MapPoint.h"
#include "svn/effects/BuffModel.h"

// A guided rocket on its way from a start cell to the cell it was aimed at, carried as an effect of the
// actor it was aimed at. Named "RocketGuide", Stack, lasting the distance between the cells plus one
// action end of its carrier. Saved as type 46.
class RocketGuideModel : public BuffModel {
public:
    RocketGuideModel() = default;

    static RocketGuideModel* createRocketGuideModel(MapPoint start, MapPoint end);

    MapPoint getStartPoint() const { return startPoint_; }
    MapPoint getEndPoint() const { return endPoint_; }
    int getSerializeableType() const override { return 46; }

private:
    MapPoint startPoint_{-1, -1};
    MapPoint endPoint_{-1, -1};
};
