/*
 * Turns a tween's linear progress into an eased share of the way, and gives each curve's name as
 * text. EaseValue settles both ends first, then picks one closed formula by enumerator; the bounce
 * cases share OutBounce, mirrored or halved as needed. There is no state, so calls may come in any
 * order and from any thread. A new enumerator needs a case in both switches, or it falls through
 * to the fallback after each.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Vector.h"

#include <cmath>

namespace engine {

namespace {

// Overshoot of the back curves (about 10 % past the end) and the larger one the in-out form uses
// so that each of its halves overshoots by the same share.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticStep = 2 * math::Pi / 3;
constexpr float kElasticStepInOut = 2 * math::Pi / 4.5f;

// Four parabolas with the same curvature. As n is d squared, each arc meets the next at 1: at t =
// 2 / d the second gives 0.5 * 0.5 + 0.75 = 1, and the third starts from 0.25 * 0.25 + 0.9375 = 1.
// Changing one offset alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Cube(float v) {
    return v * v * v;
}
float Fourth(float v) {
    return v * v * v * v;
}

} // namespace

// NaN fails the t > 0 test and so yields 0. Results between the ends may leave [0, 1] for the back
// and elastic curves.
float EaseValue(Ease ease, float t) {
    // Exact ends whatever the float rounding of the curve: a tween's last frame must land on its
    // end value, and its first on its start value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * math::Pi / 2);
    case Ease::OutSine:
        return std::sin(t * math::Pi / 2);
    case Ease::InOutSine:
        return -(std::cos(math::Pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // The in-out forms join two halves at 0.5; here both give 0.5 there.
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic:
        return Cube(t);
    case Ease::OutCubic:
        return 1 - Cube(1 - t);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * Cube(t) : 1 - Cube(2 - 2 * t) / 2;
    case Ease::InQuart:
        return Fourth(t);
    case Ease::OutQuart:
        return 1 - Fourth(1 - t);
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * Fourth(t) : 1 - Fourth(2 - 2 * t) / 2;
    case Ease::InExpo:
        // At t = 0 this would be 2^-10, about 0.001, not 0; the early return hides that step.
        return std::exp2(10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InBack:
        return (kBack + 1) * Cube(t) - kBack * t * t;
    case Ease::OutBack:
        return 1 + (kBack + 1) * Cube(t - 1) + kBack * (t - 1) * (t - 1);
    case Ease::InOutBack: {
        float u = 2 * t;
        if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        u -= 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
        // The phase 10.75 puts the sine at -1 when t = 1, so the curve arrives at 1.
        return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticStep);
    case Ease::OutElastic:
        return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticStep) + 1;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticStepInOut)) / 2
                        : std::exp2(10 - 20 * t) * std::sin((20 * t - 11.125f) * kElasticStepInOut) / 2 + 1;
    case Ease::InBounce:
        // Out curve run backwards and flipped.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InQuart:
        return "InQuart";
    case Ease::OutQuart:
        return "OutQuart";
    case Ease::InOutQuart:
        return "InOutQuart";
    case Ease::InExpo:
        return "InExpo";
    case Ease::OutExpo:
        return "OutExpo";
    case Ease::InOutExpo:
        return "InOutExpo";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::InOutBack:
        return "InOutBack";
    case Ease::InElastic:
        return "InElastic";
    case Ease::OutElastic:
        return "OutElastic";
    case Ease::InOutElastic:
        return "InOutElastic";
    case Ease::InBounce:
        return "InBounce";
    case Ease::OutBounce:
        return "OutBounce";
    case Ease::InOutBounce:
        return "InOutBounce";
    }
    // Never null, even for an unknown value; the strings are literals, so callers must not free
    // them.
    return "?";
}

} // namespace engine
