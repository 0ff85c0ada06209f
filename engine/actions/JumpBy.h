#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves its node by an offset in a number of parabolic hops of a given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    FiniteTimeAction* reverse() const override;

private:
    JumpBy() = default;

    Vec2 delta_;
    float height_ = 0.0f;
    unsigned jumps_ = 0;
    Vec2 start_;
    Vec2 end_;
};

}  // namespace engine
