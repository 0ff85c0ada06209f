#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies its node's scale at the start by given x and y factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    // Scales by the inverse factors; none when a factor is zero.
    FiniteTimeAction* reverse() const override;

private:
    ScaleBy() = default;
};

}  // namespace engine
