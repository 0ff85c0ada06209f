#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns its node to an angle in degrees the short way round, and ends on that
// angle exactly.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    RotateTo() = default;

    float destination_ = 0.0f;
    float start_ = 0.0f;
    // Signed turn of at most half a circle; negative is anticlockwise.
    float turn_ = 0.0f;
};

}  // namespace engine
