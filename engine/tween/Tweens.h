#pragma once
// Making tweens: shorthands for transforms and UI anchors, the generic To() for any float,
// Vector2, Vector3, Color or Quaternion with a getter and a setter, sequences, the default ease,
// and kill / complete by target. Other modules add their own shorthands to this namespace on
// top of To() (see the example below).

#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class RectTransform;

enum class RotateMode {
    Shortest, // along the shorter arc to the end orientation
    Angles,   // each Euler angle runs from its current value (0 to 360) to the given one: full turns
};

namespace Tweens {

// The ease of tweens made from now on (out-quad unless set); a tween keeps the ease it was made with.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

// The transform values the shorthands below tween.
enum class TransformValue { LocalPosition, Position, LocalScale };

// A shorthand: Tweens::LocalMove(transform, to, duration) tweens the whole value,
// Tweens::LocalMoveX(transform, x, duration) one component of it, which it alone writes, so tweens
// of different components of one value run side by side. The target is the transform it is given
// (Tweens::KillAll(transform) ends them); given no transform, it logs an error naming itself and
// returns a tween that has already ended.
struct ValueShorthand {
    const char* Name;
    TransformValue Value;
    TweenPtr operator()(Transform* transform, const Vector3& to, float duration) const;
};
struct AxisShorthand {
    const char* Name;
    TransformValue Value;
    int Axis; // 0, 1, 2: x, y, z
    TweenPtr operator()(Transform* transform, float to, float duration) const;
};
// The scale also takes one number for all three components.
struct ScaleShorthand : ValueShorthand {
    using ValueShorthand::operator();
    TweenPtr operator()(Transform* transform, float to, float duration) const;
};

inline constexpr ValueShorthand LocalMove{"LocalMove", TransformValue::LocalPosition};
inline constexpr AxisShorthand LocalMoveX{"LocalMoveX", TransformValue::LocalPosition, 0};
inline constexpr AxisShorthand LocalMoveY{"LocalMoveY", TransformValue::LocalPosition, 1};
inline constexpr AxisShorthand LocalMoveZ{"LocalMoveZ", TransformValue::LocalPosition, 2};
inline constexpr ValueShorthand Move{"Move", TransformValue::Position}; // world position
inline constexpr AxisShorthand MoveX{"MoveX", TransformValue::Position, 0};
inline constexpr AxisShorthand MoveY{"MoveY", TransformValue::Position, 1};
inline constexpr AxisShorthand MoveZ{"MoveZ", TransformValue::Position, 2};
inline constexpr ScaleShorthand LocalScale{{"LocalScale", TransformValue::LocalScale}};
inline constexpr AxisShorthand ScaleX{"ScaleX", TransformValue::LocalScale, 0}; // local scale
inline constexpr AxisShorthand ScaleY{"ScaleY", TransformValue::LocalScale, 1};
inline constexpr AxisShorthand ScaleZ{"ScaleZ", TransformValue::LocalScale, 2};

// Rotations and UI anchors, with the same rule for a missing target.
TweenPtr LocalRotate(Transform* transform, const Vector3& eulerDegrees, float duration,
                     RotateMode mode = RotateMode::Shortest);
TweenPtr Rotate(Transform* transform, const Vector3& eulerDegrees, float duration, // world rotation
                RotateMode mode = RotateMode::Shortest);
TweenPtr AnchorPos(RectTransform* rect, Vector2 to, float duration);
TweenPtr AnchorPosX(RectTransform* rect, float to, float duration);
TweenPtr AnchorPosY(RectTransform* rect, float to, float duration);

// Hands a tween made by hand (a ValueTween, say) to the TweenSystem, and returns it.
void RunTween(const TweenPtr& tween);
template <class T> std::shared_ptr<T> Run(std::shared_ptr<T> tween) {
    RunTween(tween);
    return tween;
}

// The generic tween: `target` is the object the value belongs to. The getter and setter are
// called only while the target lives (the tween dies silently with it), so they may capture it
// by plain pointer. A null target ties the tween to no object: its functions must then stay
// valid for as long as it runs. Written where a module adds a shorthand of its own:
//     TweenPtr Fade(Image* image, float alpha, float duration) {
//         return Tweens::ToAlpha(image, &Image::GetColor, &Image::SetColor, alpha, duration);
//     }
template <TweenValue T>
TweenPtr To(Object* target, std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
    return Run(std::make_shared<ValueTween<T>>(target, std::move(getter), std::move(setter), std::move(to),
                                               duration));
}

template <class F>
concept MemberFunction = std::is_member_function_pointer_v<F>;

// Same with a member getter and setter of the target: To(image, &Image::GetColor, &Image::SetColor, c, 0.3f).
template <std::derived_from<Object> C, MemberFunction Get, MemberFunction Set, class T>
TweenPtr To(C* target, Get getter, Set setter, const T& to, float duration) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, C*>>;
    return To<V>(
        target, [target, getter] { return V(std::invoke(getter, target)); },
        [target, setter](V value) { std::invoke(setter, target, value); }, V(to), duration);
}

// The alpha of a colour value alone; the colour's other channels are read afresh at every
// update, so a tween of them may run at the same time.
TweenPtr ToAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                 float alpha, float duration);
template <std::derived_from<Object> C, MemberFunction Get, MemberFunction Set>
TweenPtr ToAlpha(C* target, Get getter, Set setter, float alpha, float duration) {
    return ToAlpha(
        target, [target, getter] { return Color(std::invoke(getter, target)); },
        [target, setter](Color value) { std::invoke(setter, target, value); }, alpha, duration);
}

// An empty sequence, running; see Sequence.h.
SequencePtr CreateSequence();

// By target: the tweens made on `target` that the TweenSystem runs (not those placed in a
// sequence: a sequence counts only when it was given that target). Each returns how many it ended.
int KillAll(const Object* target, bool complete = false);
int CompleteAll(const Object* target, bool withCallbacks = true);
bool IsTweening(const Object* target);
int KillEverything();

} // namespace Tweens
} // namespace engine
