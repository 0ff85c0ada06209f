#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

// Speeds up over the first half and slows down over the second, symmetric about the middle.
class EaseInOut : public EaseRateAction {
public:
    // None for a missing action or a rate that is not positive.
    static EaseInOut* create(ActionInterval* action, float rate);

    float ease(float time) const override;
    FiniteTimeAction* reverse() const override;

private:
    EaseInOut() = default;
};

}  // namespace engine
