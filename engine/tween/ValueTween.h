#pragma once
// The tween of one value read and written through a getter and a setter: what every shorthand
// in Tweens.h is built on. Values: float, Vector2, Vector3, Color (straight lerps) and Quaternion
// (along the shorter arc).

#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <functional>
#include <utility>

namespace engine {

namespace tweening {
// The value `eased` of the way from a to b; eased may leave [0, 1] (back and elastic eases).
// Exactly a at 0 and b at 1, so a tween lands on its end value.
inline float Interpolate(float a, float b, float eased) {
    return eased == 1 ? b : a + (b - a) * eased;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float eased) {
    return eased == 1 ? b : a + (b - a) * eased;
}
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float eased) {
    return eased == 1 ? b : a + (b - a) * eased;
}
inline Color Interpolate(const Color& a, const Color& b, float eased) {
    return eased == 1 ? b : Color::Lerp(a, b, eased);
}
Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float eased);
} // namespace tweening

template <class T>
concept TweenValue = std::copyable<T> && requires(const T& a, float eased) {
    { tweening::Interpolate(a, a, eased) } -> std::same_as<T>;
};

template <TweenValue T> class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // Use Tweens::To, which also hands the tween to the TweenSystem.
    ValueTween(Object* target, Getter getter, Setter setter, T end, float duration)
        : Tween(target, duration), m_getter(std::move(getter)), m_setter(std::move(setter)),
          m_end(std::move(end)) {}

    // Meaningful from the first update on.
    const T& StartValue() const { return m_start; }
    const T& EndValue() const { return m_end; }

private:
    void Begin() override { m_start = m_getter(); }
    void Render(double time, bool) override {
        double duration = PassDuration();
        float progress = time >= duration ? 1.f : static_cast<float>(time / duration);
        m_setter(tweening::Interpolate(m_start, m_end, EaseValue(GetEase(), progress)));
    }
    void Release() override {
        m_getter = nullptr;
        m_setter = nullptr;
    }

    Getter m_getter;
    Setter m_setter;
    T m_start{};
    T m_end;
};

} // namespace engine
