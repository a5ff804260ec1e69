#include "engine/render/Lighting.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color LitColor(const LightSettings& light, const Color& base, const Vector3& normal) {
    // The lit mesh program's sums, on one vertex: ambient between the ground's and the sky's by
    // how far the face looks up, the light by the angle, all in (roughly) linear space.
    const Vector3 n = normal.Normalized();
    const Vector3 toLight = (-light.Direction).Normalized();
    const float diffuse = std::max(Vector3::Dot(n, toLight), 0.f);
    const float up = n.y * 0.5f + 0.5f;
    auto channel = [&](float c, float ground, float sky, float lamp) {
        const float ambient = ground + (sky - ground) * up;
        return std::sqrt(c * c * (ambient + lamp * diffuse));
    };
    return {channel(base.r, light.GroundColor.r, light.SkyColor.r, light.LightColor.r),
            channel(base.g, light.GroundColor.g, light.SkyColor.g, light.LightColor.g),
            channel(base.b, light.GroundColor.b, light.SkyColor.b, light.LightColor.b), base.a};
}

Vector3 ShadowOnPlane(const LightSettings& light, const Vector3& point, float planeY) {
    const Vector3 d = light.Direction.Normalized();
    if (point.y <= planeY || d.y >= 0) return point;
    return point + d * ((planeY - point.y) / d.y);
}

} // namespace engine
