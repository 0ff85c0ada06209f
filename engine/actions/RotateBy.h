#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns its node by an angle in degrees, clockwise for positive angles.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    FiniteTimeAction* reverse() const override;

private:
    RotateBy() = default;

    float degrees_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 0.0f;
};

}  // namespace engine
