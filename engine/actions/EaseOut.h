#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

// Starts fast and slows down: the progress raised to one over the rate.
class EaseOut : public EaseRateAction {
public:
    // None for a missing action or a rate that is not positive.
    static EaseOut* create(ActionInterval* action, float rate);

    float ease(float time) const override;
    FiniteTimeAction* reverse() const override;

private:
    EaseOut() = default;
};

}  // namespace engine
