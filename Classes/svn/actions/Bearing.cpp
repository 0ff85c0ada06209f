/*
 * Turns the offset between two points into a compass-like angle, taking the straight directions
 * first so the division below never meets a zero.
 */
#include "svn/actions/Bearing.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kDegreesPerRadian = 180.0f / 3.14159f;

}  // namespace

float bearingBetweenPoints(const engine::Vec2& from, const engine::Vec2& to) {
    const int dx = static_cast<int>(to.x - from.x);
    const int dy = static_cast<int>(to.y - from.y);
    if (dx == 0) {
        return dy > 0 ? 0.0f : 180.0f;
    }
    if (dy == 0) {
        return dx > 0 ? 90.0f : 270.0f;
    }
    // The angle away from the vertical, 0 to 90; an offset of (30, -30) gives 45, then 180 - 45 =
    // 135.
    const float steep =
        std::atan(static_cast<float>(std::abs(dx)) / static_cast<float>(std::abs(dy))) * kDegreesPerRadian;
    if (dx > 0) {
        return dy > 0 ? steep : 180.0f - steep;
    }
    return dy < 0 ? 180.0f + steep : 360.0f - steep;
}
