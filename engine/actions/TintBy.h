#pragma once

#include "engine/actions/TintTo.h"

namespace engine {

// Changes each channel of its node's colour by a signed amount from its value
// at the start; the result stays within 0 to 255.
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int deltaRed, int deltaGreen, int deltaBlue);

    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

private:
    TintBy() = default;

    int deltaRed_ = 0;
    int deltaGreen_ = 0;
    int deltaBlue_ = 0;
};

}  // namespace engine
