/*
 * Maps a time to a value through sorted keys, each with a tangent at the same index. Every change
 * of key or mode recomputes all tangents, so Evaluate can index them without a check.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys, Interpolation mode) : m_mode(mode) {
    // Going through AddKey sorts the input, and the last of several keys at one time wins.
    for (const Keyframe& k : keys)
        AddKey(k.Time, k.Value);
}

void AnimationCurve::SetMode(Interpolation mode) {
    m_mode = mode;
    ComputeTangents();
}

void AnimationCurve::AddKey(float time, float value) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), time,
                               [](const Keyframe& k, float t) { return k.Time < t; });
    if (it != m_keys.end() && it->Time == time)
        it->Value = value;
    else
        m_keys.insert(it, Keyframe{time, value});
    ComputeTangents();
}

void AnimationCurve::ComputeTangents() {
    // Fritsch–Carlson: average neighbouring slopes, zero at turning points and at both ends, then
    // limit them so that no segment overshoots its two keys.
    size_t n = m_keys.size();
    m_tangents.assign(n, 0.f);
    // The zeros stay for the other modes, and for two smooth keys, which then ease in and out.
    if (m_mode != Interpolation::Smooth || n < 3) return;
    std::vector<float> slope(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) {
        float h = m_keys[k + 1].Time - m_keys[k].Time;
        slope[k] = h > 0 ? (m_keys[k + 1].Value - m_keys[k].Value) / h : 0.f;
    }
    // Slopes 1 and 3 give 2; slopes 1 and -2 change sign, so the key is a turning point and gets
    // 0.
    for (size_t k = 1; k + 1 < n; ++k)
        m_tangents[k] = slope[k - 1] * slope[k] <= 0 ? 0.f : 0.5f * (slope[k - 1] + slope[k]);
    for (size_t k = 0; k + 1 < n; ++k) {
        if (slope[k] == 0) {
            // Between equal values, a tangent other than 0 would make the curve bulge.
            m_tangents[k] = m_tangents[k + 1] = 0;
            continue;
        }
        float a = m_tangents[k] / slope[k], b = m_tangents[k + 1] / slope[k];
        float s = a * a + b * b;
        if (s > 9.f) {
            // Shrinks the pair (a, b) to length 3: 4 and 3 have length 5, so tau is 0.6 and they
            // become 2.4 and 1.8. Tangents only get smaller, so segments already handled stay
            // within the limit.
            float tau = 3.f / std::sqrt(s);
            m_tangents[k] = tau * a * slope[k];
            m_tangents[k + 1] = tau * b * slope[k];
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.f;
    if (time <= m_keys.front().Time) return m_keys.front().Value;
    if (time >= m_keys.back().Time) return m_keys.back().Value;
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.Time; });
    // The two early returns leave a time strictly between the first and last key, so keys k and k
    // + 1 both exist.
    size_t k = static_cast<size_t>(next - m_keys.begin()) - 1;
    const Keyframe& a = m_keys[k];
    const Keyframe& b = m_keys[k + 1];
    float h = b.Time - a.Time;
    if (h <= 0 || m_mode == Interpolation::Constant) return a.Value;
    float s = (time - a.Time) / h;
    if (m_mode == Interpolation::Linear) return a.Value + (b.Value - a.Value) * s;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite form; h scales the tangents because s runs from 0 to 1. From 0 to 1 with flat
    // ends, s = 0.25 gives 0.15625.
    return (2 * s3 - 3 * s2 + 1) * a.Value + (s3 - 2 * s2 + s) * h * m_tangents[k] +
           (-2 * s3 + 3 * s2) * b.Value + (s3 - s2) * h * m_tangents[k + 1];
}

} // namespace engine
