#pragma once
// An animation defined in code: a length, how it wraps, keyframe tracks on properties of the
// animated object or its descendants (addressed by a relative path, "" for the object itself,
// "Cap/Top" for a grandchild), and named events at clip times. Clips are shared by every
// player that uses them; players keep their own playheads.

#include "engine/anim/AnimationCurve.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
struct AnimatedProperty;
struct AnimatedVector;

enum class WrapMode {
    Once,         // plays to the end; a legacy Animation then stops, an Animator holds the last pose
    Loop,         // starts again from the beginning
    ClampForever, // holds the last pose and keeps playing
};

struct ClipEvent {
    float Time = 0;
    std::string Name;
    std::string StringParameter;
    int IntParameter = 0;
    float FloatParameter = 0;
    // Called with the animated object when the playhead passes the event (clips are shared, so
    // the object is handed in). Players also pass every event to their listeners.
    std::function<void(GameObject& target, const ClipEvent& event)> Callback;
};

struct AnimationTrack {
    std::string Path;     // relative path of the target below the animated object
    std::string Property; // a name registered with AnimationProperties
    AnimationCurve Curve;
};

class AnimationClip {
public:
    std::string Name;
    float Length = 1.f; // seconds
    WrapMode Wrap = WrapMode::Once;

    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : Name(std::move(name)), Length(length), Wrap(wrap) {}
    static std::shared_ptr<AnimationClip> Create(std::string name, float length,
                                                 WrapMode wrap = WrapMode::Once) {
        return std::make_shared<AnimationClip>(std::move(name), length, wrap);
    }

    AnimationClip& AddTrack(std::string path, std::string property, AnimationCurve curve);
    // Events stay in time order; events at the same time fire in the order they were added.
    AnimationClip& AddEvent(ClipEvent event);
    AnimationClip& AddEvent(float time, std::string name,
                            std::function<void(GameObject&, const ClipEvent&)> callback = {});

    const std::vector<AnimationTrack>& Tracks() const { return m_tracks; }
    const std::vector<ClipEvent>& Events() const { return m_events; }

    // Where in the clip a playhead stands after `seconds` of playing (seconds ≥ 0, unbounded).
    float LocalTime(double seconds, WrapMode wrap) const;
    // The events a playhead moving from `from` to `to` passes, in order: those after `from` up to
    // and including `to` (and one exactly at `from` when includeFrom is set, for a fresh start).
    // A loop passes its events again on every lap; other wraps pass each one at most once.
    void CollectEvents(double from, double to, bool includeFrom, WrapMode wrap,
                       std::vector<ClipEvent>& out) const;

    // The property of a track, found by name (null while nobody registered it).
    const AnimatedProperty* TrackProperty(size_t track) const;

private:
    std::vector<AnimationTrack> m_tracks;
    std::vector<ClipEvent> m_events;
    mutable std::vector<const AnimatedProperty*> m_resolved;
    mutable std::vector<bool> m_warned;
};

} // namespace engine
