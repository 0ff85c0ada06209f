#include "svn/actions/FlightBearing.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kDegreesPerRadian = 180.0f / 3.14159f;

}  // namespace

float flightBearing(const engine::Vec2& vector) {
    const float dx = vector.x;
    const float dy = vector.y;
    if (dx == 0.0f) {
        return dy > 0.0f ? 0.0f : 180.0f;
    }
    if (dy == 0.0f) {
        return dx > 0.0f ? 90.0f : 270.0f;
    }
    // atan2 of the two lengths is the angle of their quotient and stays defined when a component
    // shorter than a point truncates to 0.
    const float across = static_cast<float>(std::abs(static_cast<int>(dx)));
    const float along = static_cast<float>(std::abs(static_cast<int>(dy)));
    const float fromVertical = std::atan2(across, along) * kDegreesPerRadian;
    if (dx > 0.0f) {
        return dy > 0.0f ? fromVertical : 180.0f - fromVertical;
    }
    return dy < 0.0f ? 180.0f + fromVertical : 360.0f - fromVertical;
}
