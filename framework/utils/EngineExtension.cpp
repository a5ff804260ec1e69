#include "framework/utils/EngineExtension.h"

#include <cmath>

namespace bp {

engine::Vector2 EngineExtension::Rotate(const engine::Vector2& v, float degrees) {
    float theta = degrees * (3.14159265358979f / 180.f);
    float c = std::cos(theta), s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace bp
