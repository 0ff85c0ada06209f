#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

// Starts slowly and speeds up: the progress raised to the rate.
class EaseIn : public EaseRateAction {
public:
    // None for a missing action or a rate that is not positive.
    static EaseIn* create(ActionInterval* action, float rate);

    float ease(float time) const override;
    FiniteTimeAction* reverse() const override;

private:
    EaseIn() = default;
};

}  // namespace engine
