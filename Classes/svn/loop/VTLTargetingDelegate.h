#pragma once

#include "svn/core/MapPoint.h"

// Told by the targeting overlay how the choice of a target ended: the chosen cell in level
// coordinates, or that the player cancelled.
class VTLTargetingDelegate {
public:
    virtual ~VTLTargetingDelegate() = default;
    virtual void targetSelected(MapPoint point) = 0;
    virtual void targetingCancelled() = 0;

protected:
    VTLTargetingDelegate() = default;
    VTLTargetingDelegate(const VTLTargetingDelegate&) = default;
    VTLTargetingDelegate& operator=(const VTLTargetingDelegate&) = default;
};
