#pragma once

#include "engine/base/Geometry.h"

// The bearing of a flight from one point of the level to another, in degrees clockwise from straight
// up (0 up, 90 right, 180 down, 270 left), the way the art of every projectile and beam points. Both
// offsets are truncated to whole points first; a flight with no offset at all points down.
float bearingBetweenPoints(const engine::Vec2& from, const engine::Vec2& to);
