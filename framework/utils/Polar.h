#pragma once
// A point given by its distance and angle (degrees) from a centre, for laying things out on arcs.

#include "engine/math/Vector.h"

namespace bp {

struct Polar {
    static constexpr float rad = 3.14159265358979f / 180.f;
    static constexpr float ang = 180.f / 3.14159265358979f;

    engine::Vector2 center;
    float radius = 0;
    float angle = 0; // degrees, counter-clockwise from +x

    Polar() = default;
    Polar(engine::Vector2 center_, engine::Vector2 point);
    Polar(engine::Vector2 center_, float radius_, float angle_)
        : center(center_), radius(radius_), angle(angle_) {}

    engine::Vector2 ToVector2() const;
    // Reads angle clockwise from +y instead (a clock face).
    engine::Vector2 ToVector2Start() const;
};

} // namespace bp
