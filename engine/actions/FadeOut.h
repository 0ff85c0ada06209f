#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades its node from fully opaque to transparent, whatever its opacity was.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FiniteTimeAction* reverse() const override;

private:
    FadeOut() = default;
};

}  // namespace engine
