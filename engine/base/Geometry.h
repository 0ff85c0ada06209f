/*
 * Small value types for points, sizes, rectangles and affine transforms, which the drawing and
 * view code pass by value or const reference. Nothing here checks its input, so negative sizes and
 * NaN pass through the arithmetic unchanged. Transforms combine through `concat`, where the
 * argument acts on the point first, and `inverted` leads back the other way.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}
    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // Exact comparison without tolerance, so results of rounding arithmetic may differ where equal
    // values are expected.
    constexpr bool operator==(const Vec2& other) const = default;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& other) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr bool operator==(const Rect& other) const = default;
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // All four edges count as inside, so two rectangles that share an edge both contain its
    // points. A rectangle of size zero contains just its origin, and one with a negative size
    // contains nothing.
    constexpr bool containsPoint(const Vec2& point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(const Vec2& point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // This transform applied after `inner`.
    constexpr AffineTransform concat(const AffineTransform& inner) const {
        // Example: a scale by 2 applied after a move by 3 along x gives tx = 2 * 3 = 6. The point
        // x = 1 then goes to 2 * 1 + 6 = 8, the same as (1 + 3) * 2.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    AffineTransform inverted() const {
        float determinant = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse;
        // callers get the identity and no error.
        if (determinant == 0.0f) {
            return identity();
        }
        float inverse = 1.0f / determinant;
        // For scale 2 and tx 6 the determinant is 4, so a becomes 2 / 4 = 0.5 and tx becomes -12 /
        // 4 = -3, which takes 8 back to 1.
        return {d * inverse,
                -b * inverse,
                -c * inverse,
                a * inverse,
                (c * ty - d * tx) * inverse,
                (b * tx - a * ty) * inverse};
    }
};

}  // namespace engine
