#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades its node from transparent to fully opaque, whatever its opacity was.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FiniteTimeAction* reverse() const override;

private:
    FadeIn() = default;
};

}  // namespace engine
