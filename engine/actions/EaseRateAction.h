#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// An ease whose curve is a power of the progress.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    EaseRateAction() = default;
    // False, with a log line, for a missing action or a rate that is not positive.
    bool initWithAction(ActionInterval* action, float rate);

    float rate_ = 1.0f;
};

}  // namespace engine
