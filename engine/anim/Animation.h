#pragma once
// The legacy single-clip player: clips by name, each with a state (time, speed, wrap), a default
// clip that plays automatically when the component is enabled, and explicit sampling.
//
// Play(name) stops the other clips and plays this one from its state's time (0 unless set);
// a clip that is already playing goes on where it is. Stop() stops every clip and rewinds it to
// 0 but leaves the object in its current pose. Sample() poses the object as the playing states
// stand. So "state time = t, Play, Sample, Stop" poses an object at a point of its clip.
// A Once clip that reaches its end is posed at its end, stopped and rewound, then its end
// events fire.

#include "engine/anim/AnimationPlayer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationState {
public:
    const std::string& Name() const { return m_name; }
    const std::shared_ptr<const AnimationClip>& Clip() const { return m_clip; }
    float Length() const { return m_clip ? m_clip->Length : 0.f; }

    float Speed = 1.f; // ≥ 0
    WrapMode Wrap;     // the clip's, unless changed here

    bool IsPlaying() const { return m_playing; }
    float Time() const { return static_cast<float>(m_time); }
    void SetTime(float seconds);
    float NormalizedTime() const;
    void SetNormalizedTime(float t) { SetTime(t * Length()); }

private:
    friend class Animation;
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
        : Wrap(clip->Wrap), m_name(std::move(name)), m_clip(std::move(clip)) {}

    std::string m_name;
    std::shared_ptr<const AnimationClip> m_clip;
    double m_time = 0;
    bool m_playing = false;
    bool m_fresh = true; // events at the time it starts from still fire
};

class Animation : public AnimationPlayer, public Listed<Animation> {
public:
    bool PlayAutomatically = true;

    // Under its own name unless one is given; replaces a clip of the same name.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    int ClipCount() const { return static_cast<int>(m_states.size()); }

    // The default clip (added under its name when missing).
    const std::shared_ptr<const AnimationClip>& Clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const AnimationClip> clip);

    // Null when there is no clip of that name.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // The default clip. False when there is nothing to play (logged).
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    void Sample();

    // Moves the playing states on by deltaSeconds × their speeds, poses the object and fires the
    // events passed. The animation system calls it with the frame's delta.
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;

private:
    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::shared_ptr<const AnimationClip> m_clip;
};

} // namespace engine
