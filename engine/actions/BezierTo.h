#pragma once

#include "engine/actions/BezierBy.h"

namespace engine {

// Moves its node along a cubic Bézier curve from where it stands, through
// control points given in the parent's space, to an end position.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return nullptr; }

private:
    BezierTo() = default;
};

}  // namespace engine
