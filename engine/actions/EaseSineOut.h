#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Slows down at the end along a quarter of a sine wave.
class EaseSineOut : public ActionEase {
public:
    // None for a missing action.
    static EaseSineOut* create(ActionInterval* action);

    float ease(float time) const override;
    FiniteTimeAction* reverse() const override;

private:
    EaseSineOut() = default;
};

}  // namespace engine
