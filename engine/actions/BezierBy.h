#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// The two control points and the end of a cubic Bézier curve that starts at the node.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves its node along a cubic Bézier curve whose points are offsets from
// where the node stands at the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    // The same curve run from its end back to its start.
    FiniteTimeAction* reverse() const override;

protected:
    BezierBy() = default;
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierConfig config_;
    Vec2 start_;
    // The curve's points in the parent's space for this run.
    BezierConfig points_;
};

}  // namespace engine
