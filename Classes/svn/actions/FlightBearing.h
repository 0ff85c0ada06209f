#pragma once

#include "engine/base/Geometry.h"

// The bearing of a flight along a vector, in degrees clockwise from straight up, for the art of every
// projectile points up: a vertical flight is 0 or 180, a horizontal one 90 or 270; otherwise the angle
// from the vertical is taken from the whole parts of the components, with pi as 3.14159.
float flightBearing(const engine::Vec2& vector);
