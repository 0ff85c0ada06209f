#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Speeds up and slows down along half a cosine wave.
class EaseSineInOut : public ActionEase {
public:
    // None for a missing action.
    static EaseSineInOut* create(ActionInterval* action);

    float ease(float time) const override;
    FiniteTimeAction* reverse() const override;

private:
    EaseSineInOut() = default;
};

}  // namespace engine
