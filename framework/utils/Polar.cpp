/*
 * Converts between points and polar form. The constructor's angle lies within -180 to 180 degrees.
 */
#include "framework/utils/Polar.h"

#include <cmath>

namespace bp {

Polar::Polar(engine::Vector2 center_, engine::Vector2 point)
    : center(center_), radius(engine::Vector2::Distance(center_, point)),
      angle(std::atan2(point.y - center_.y, point.x - center_.x) * ang) {}

engine::Vector2 Polar::ToVector2() const {
    float a = angle * rad;
    return center + radius * engine::Vector2{std::cos(a), std::sin(a)};
}

// Sine and cosine swap places: angle 90 gives center + (radius, 0) here, but center + (0, radius)
// in ToVector2.
engine::Vector2 Polar::ToVector2Start() const {
    float a = angle * rad;
    return center + radius * engine::Vector2{std::sin(a), std::cos(a)};
}

} // namespace bp
