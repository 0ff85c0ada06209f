#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

// Moves its node to a position; the offset is taken when it starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return nullptr; }

private:
    MoveTo() = default;

    Vec2 destination_;
};

}  // namespace engine
