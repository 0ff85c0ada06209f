/*
 * Computes the target colour from the node's colour at the start and leaves the interpolation to
 * TintTo.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>

namespace engine {
namespace {

std::uint8_t shifted(std::uint8_t channel, int delta) {
    // Added as int and then clamped: 250 plus 20 gives 255, where 8-bit arithmetic would wrap to
    // 14.
    return static_cast<std::uint8_t>(std::clamp(int{channel} + delta, 0, 255));
}

}  // namespace

TintBy* TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    auto* tint = new TintBy();
    // The colour passed here is a placeholder, replaced in startWithTarget.
    tint->initWithDuration(duration, Color3B{});
    // A channel never moves by more than its whole range, whatever the delta.
    tint->deltaRed_ = std::clamp(deltaRed, -255, 255);
    tint->deltaGreen_ = std::clamp(deltaGreen, -255, 255);
    tint->deltaBlue_ = std::clamp(deltaBlue, -255, 255);
    tint->autorelease();
    return tint;
}

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    to_ = {shifted(from_.r, deltaRed_), shifted(from_.g, deltaGreen_), shifted(from_.b, deltaBlue_)};
}

FiniteTimeAction* TintBy::reverse() const {
    // The stored deltas lie within -255 to 255, so negating them cannot overflow.
    return create(duration_, -deltaRed_, -deltaGreen_, -deltaBlue_);
}

}  // namespace engine
