#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Does nothing for its duration; mostly a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    FiniteTimeAction* reverse() const override;

private:
    DelayTime() = default;
};

}  // namespace engine
