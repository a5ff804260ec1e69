#pragma once
// Small conversions on engine values: the (x, z) pair of a position (the board's floor-cell key),
// component-wise products, 2D rotation, colour alpha.

#include "engine/math/Vector.h"

namespace bp {

class EngineExtension {
public:
    static engine::Vector2 XZ(const engine::Vector3& v) { return {v.x, v.z}; }
    static engine::Vector2Int XZ(const engine::Vector3Int& v) { return {v.x, v.z}; }
    static engine::Vector3 UpdateXZ(const engine::Vector3& v, float x, float z) { return {x, v.y, z}; }
    static engine::Vector3 Multiply(const engine::Vector3& a, const engine::Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Counter-clockwise by degrees.
    static engine::Vector2 Rotate(const engine::Vector2& v, float degrees);
    static engine::Color SetAlpha(const engine::Color& c, float a) { return {c.r, c.g, c.b, a}; }
};

} // namespace bp
