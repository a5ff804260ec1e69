#pragma once
// A float over time through keyframes: linear, smooth (monotone cubic, so it never overshoots
// its keys, flat at both ends) or stepped. Clips animate properties with it; game code can use it
// for any time-to-value mapping.

#include <initializer_list>
#include <vector>

namespace engine {

enum class Interpolation { Linear, Smooth, Constant };

struct Keyframe {
    float Time = 0;
    float Value = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys, Interpolation mode = Interpolation::Linear)
        : AnimationCurve(std::vector<Keyframe>(keys), mode) {}
    explicit AnimationCurve(const std::vector<Keyframe>& keys, Interpolation mode = Interpolation::Linear);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return AnimationCurve({{t0, v0}, {t1, v1}}, Interpolation::Linear);
    }
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1) {
        return AnimationCurve({{t0, v0}, {t1, v1}}, Interpolation::Smooth);
    }
    static AnimationCurve Constant(float value) { return AnimationCurve({{0, value}}); }

    Interpolation Mode() const { return m_mode; }
    void SetMode(Interpolation mode);
    // Keys stay in time order; a key at the time of an existing one replaces it.
    void AddKey(float time, float value);
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    bool Empty() const { return m_keys.empty(); }
    float EndTime() const { return m_keys.empty() ? 0.f : m_keys.back().Time; }

    // Before the first key its value, after the last key the last value; 0 without keys.
    float Evaluate(float time) const;

private:
    void ComputeTangents();

    std::vector<Keyframe> m_keys;
    std::vector<float> m_tangents; // slopes at the keys, for Smooth
    Interpolation m_mode = Interpolation::Linear;
};

} // namespace engine
