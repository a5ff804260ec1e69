#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine::Tweens {

namespace {

// Read by the Tween constructor, so a change leaves existing tweens as they are.
Ease g_defaultEase = Ease::OutQuad;

// Shorthands given no object: a tween that has already ended, so chained calls and IsPlaying()
// still work and nothing is written.
TweenPtr Ended(const char* name) {
    Log::Error(std::string("Tweens::") + name + ": no target given; no tween started");
    // The empty getter and setter are acceptable because the tween is killed before any update and
    // is not handed to the TweenSystem. It has to be owned by a shared_ptr, as the chained setters
    // call shared_from_this().
    auto tween = std::make_shared<ValueTween<float>>(nullptr, nullptr, nullptr, 0.f, 0.f);
    tween->Kill();
    return tween;
}

// Works on its own copy of the vector; axis is 0, 1 or 2 for x, y or z.
Vector3 WithComponent(Vector3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

Vector3 Read(const Transform& t, TransformValue value) {
    switch (value) {
    case TransformValue::LocalPosition:
        return t.LocalPosition();
    case TransformValue::Position:
        return t.Position();
    case TransformValue::LocalScale:
        return t.LocalScale();
    }
    return {};
}

void Write(Transform& t, TransformValue value, const Vector3& v) {
    switch (value) {
    case TransformValue::LocalPosition:
        t.SetLocalPosition(v);
        break;
    case TransformValue::Position:
        t.SetPosition(v);
        break;
    case TransformValue::LocalScale:
        t.SetLocalScale(v);
        break;
    }
}

TweenPtr AnchorAxis(RectTransform* r, bool y, float to, float duration, const char* name) {
    if (!r) return Ended(name);
    return To<float>(
        r, [r, y] { return y ? r->AnchoredPosition().y : r->AnchoredPosition().x; },
        [r, y](float v) {
            // Fetched at each write, so a tween of the other component keeps its progress.
            Vector2 p = r->AnchoredPosition();
            (y ? p.y : p.x) = v;
            r->SetAnchoredPosition(p);
        },
        to, duration);
}

} // namespace

void SetDefaultEase(Ease ease) {
    g_defaultEase = ease;
}
Ease DefaultEase() {
    return g_defaultEase;
}

// Without a system the tween is not ended: it stays in the playing state, and the caller can still
// complete or kill it by hand.
void RunTween(const TweenPtr& tween) {
    if (!tween) return;
    if (TweenSystem* system = TweenSystem::Current())
        system->Add(tween);
    else
        Log::Error("Tweens: no TweenSystem is running; the tween will not move");
}

TweenPtr ValueShorthand::operator()(Transform* t, const Vector3& to, float duration) const {
    if (!t) return Ended(Name);
    return To<Vector3>(
        t, [t, value = Value] { return Read(*t, value); },
        [t, value = Value](Vector3 v) { Write(*t, value, v); }, to, duration);
}

TweenPtr AxisShorthand::operator()(Transform* t, float to, float duration) const {
    if (!t) return Ended(Name);
    return To<float>(
        t, [t, value = Value, axis = Axis] { return Read(*t, value)[axis]; },
        [t, value = Value, axis = Axis](float v) {
            Write(*t, value, WithComponent(Read(*t, value), axis, v));
        },
        to, duration);
}

TweenPtr ScaleShorthand::operator()(Transform* t, float to, float duration) const {
    return (*this)(t, Vector3{to, to, to}, duration);
}

TweenPtr LocalRotate(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    if (!t) return Ended("LocalRotate");
    // The modes differ in path, not in final orientation. Turning y from 350 to 10 goes back
    // through 340 degrees with Angles, but only 20 degrees across zero with the quaternion path
    // below. A turn from 0 to 360 is a full spin with Angles and no visible turn with quaternions,
    // as both ends are the same orientation.
    if (mode == RotateMode::Angles)
        return To<Vector3>(
            t, [t] { return t->LocalEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
            eulerDegrees, duration);
    return To<Quaternion>(
        t, [t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
        Quaternion::Euler(eulerDegrees), duration);
}

TweenPtr Rotate(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    if (!t) return Ended("Rotate");
    if (mode == RotateMode::Angles)
        return To<Vector3>(
            t, [t] { return t->EulerAngles(); }, [t](Vector3 v) { t->SetEulerAngles(v); }, eulerDegrees,
            duration);
    // The end angles become a quaternion once, here; the start rotation is read by the getter when
    // the tween begins.
    return To<Quaternion>(
        t, [t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
        Quaternion::Euler(eulerDegrees), duration);
}

TweenPtr AnchorPos(RectTransform* r, Vector2 to, float duration) {
    if (!r) return Ended("AnchorPos");
    return To<Vector2>(
        r, [r] { return r->AnchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, to,
        duration);
}
TweenPtr AnchorPosX(RectTransform* r, float to, float duration) {
    return AnchorAxis(r, false, to, duration, "AnchorPosX");
}
TweenPtr AnchorPosY(RectTransform* r, float to, float duration) {
    return AnchorAxis(r, true, to, duration, "AnchorPosY");
}

TweenPtr ToAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                 float alpha, float duration) {
    // Must copy the getter, because the next lambda takes the original by move and needs it too.
    auto read = [getter] { return getter().a; };
    auto write = [getter = std::move(getter), setter = std::move(setter)](float a) {
        // Starts from the current colour, so changes made to red, green or blue while the fade
        // runs are kept.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return To<float>(target, std::move(read), std::move(write), alpha, duration);
}

// The sequence is handed over while still empty, with a length of 0. If nothing has been placed by
// its first update after the delay, it completes there and refuses later items, so fill it right
// after making it.
SequencePtr CreateSequence() {
    return Run(std::make_shared<Sequence>());
}

// With complete set, values jump to their end and completion callbacks run; otherwise they stay
// where they are. A sequence counts as one, however many tweens it holds.
int KillAll(const Object* target, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillAll(target, complete) : 0;
}

// Passing false for withCallbacks still moves the values to their end, but skips the completion
// callbacks and any callbacks left in a sequence.
int CompleteAll(const Object* target, bool withCallbacks) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->CompleteAll(target, withCallbacks) : 0;
}

bool IsTweening(const Object* target) {
    TweenSystem* system = TweenSystem::Current();
    return system && system->IsTweening(target);
}

// Stops tweens where they stand, whether or not they have a target, and runs no completion
// callbacks.
int KillEverything() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillEverything() : 0;
}

} // namespace engine::Tweens
