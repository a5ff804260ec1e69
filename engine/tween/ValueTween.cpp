#include "engine/tween/ValueTween.h"

#include <cmath>

namespace engine::tweening {

Quaternion Interpolate(const Quaternion& a, const Quaternion& bIn, float eased) {
    if (eased == 0) return a;
    if (eased == 1) return bIn;
    // A slerp that, unlike Quaternion::Slerp, follows eased past 1 or below 0 (overshooting eases).
    Quaternion b = bIn;
    float cosAngle = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosAngle < 0) {
        cosAngle = -cosAngle;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa = 1 - eased, wb = eased;
    if (cosAngle < 0.9995f) {
        float angle = std::acos(cosAngle);
        float sinAngle = std::sin(angle);
        wa = std::sin((1 - eased) * angle) / sinAngle;
        wb = std::sin(eased * angle) / sinAngle;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .Normalized();
}

} // namespace engine::tweening
