/*
 * Stores a box as centre and half-size, and converts to corners and back whenever it has to grow
 * or test a point.
 */
#pragma once
// An axis-aligned box (centre and half-size), for mesh and renderer extents.

#include "engine/math/Vector.h"

#include <algorithm>

namespace engine {

struct Bounds {
    Vector3 Center;
    Vector3 Extents; // half the size along each axis

    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.f; }

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    // The present box always counts, even at zero size, so begin with FromMinMax(p, p) for the
    // first point. Centre 0 and extent 1 grown to x = 3 spans -1..3: centre 1, extent 2.
    void Encapsulate(const Vector3& p) {
        Vector3 lo = Min(), hi = Max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    bool Contains(const Vector3& p, float tolerance = 1e-4f) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x - tolerance && p.y >= lo.y - tolerance && p.z >= lo.z - tolerance &&
               p.x <= hi.x + tolerance && p.y <= hi.y + tolerance && p.z <= hi.z + tolerance;
    }
    // Compares exactly, without the tolerance that Contains allows.
    constexpr bool operator==(const Bounds&) const = default;
};

} // namespace engine
