/*
 * Blends two rotations, returning the endpoints untouched at 0 and 1 so no slerp rounding reaches
 * them.
 */
#include "engine/tween/ValueTween.h"

namespace engine::tweening {

Quaternion Interpolate(const Quaternion& a, const Quaternion& bIn, float eased) {
    if (eased == 0) return a;
    if (eased == 1) return bIn;
    return Quaternion::SlerpUnclamped(a, bIn, eased);
}

} // namespace engine::tweening
