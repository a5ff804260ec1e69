#pragma once
// Easing curves for tweens: how a tween's progress (0 at its start, 1 at its end) maps to the
// share of the way from its start value to its end value.

namespace engine {

// In = slow start, Out = slow end, InOut = both. Back overshoots (below 0 for In, above 1 for
// Out); Elastic and Bounce oscillate. Every curve is 0 at 0 and 1 at 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased share of the way at progress t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);

} // namespace engine
