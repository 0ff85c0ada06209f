#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slowly along a quarter of a cosine wave.
class EaseSineIn : public ActionEase {
public:
    // None for a missing action.
    static EaseSineIn* create(ActionInterval* action);

    float ease(float time) const override;
    FiniteTimeAction* reverse() const override;

private:
    EaseSineIn() = default;
};

}  // namespace engine
