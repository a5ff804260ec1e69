/*
 * Keeps a playhead for each named clip and turns the playing one into poses and events. Play(name)
 * is the one place that starts a state, and it stops the others first, so at most one plays at a
 * time. Advance then moves that playhead, poses the object and fires the events passed, while
 * Sample poses without moving time. Starting, stopping or removing a clip calls Changed(); a Once
 * clip that runs out in Advance does not.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void AnimationState::SetTime(float seconds) {
    // Negative times become 0. With the fresh flag set, a jump to 0.5 still fires an event at
    // exactly 0.5 on the next Advance.
    m_time = std::max(0.f, seconds);
    m_fresh = true;
}

float AnimationState::NormalizedTime() const {
    float length = Length();
    // The playhead is not wrapped, so a looping 2 s clip that has played for 5 s gives 2.5.
    return length > 0 ? static_cast<float>(m_time / double(length)) : 0.f;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->Name;
    // Needs the final name, so the default is filled in first. A replaced state is destroyed along
    // with its time and speed, and pointers to it from GetState become invalid.
    RemoveClip(name);
    m_states.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(name), std::move(clip))));
}

void Animation::RemoveClip(std::string_view name) {
    auto it =
        std::find_if(m_states.begin(), m_states.end(), [&](const auto& s) { return s->Name() == name; });
    if (it == m_states.end()) return;
    m_states.erase(it);
    Rebind();
    Changed();
}

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    m_clip = std::move(clip);
    // A state already under this name stays as it is, with its own time, speed and wrap.
    if (m_clip && !GetState(m_clip->Name)) AddClip(m_clip);
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : m_states)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void Animation::OnEnable() {
    if (PlayAutomatically && m_clip) Play();
}

bool Animation::Play() {
    if (!m_clip) {
        Log::Warning("Animation on '" + Name() + "': no default clip to play");
        return false;
    }
    return Play(m_clip->Name);
}

bool Animation::Play(std::string_view name) {
    // Looked up before anything is stopped, so an unknown name leaves the current clip playing.
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Warning("Animation on '" + Name() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    bool changed = false;
    for (auto& s : m_states)
        if (s.get() != state && s->m_playing) {
            s->m_playing = false;
            s->m_time = 0;
            changed = true;
        }
    if (!state->m_playing) {
        state->m_playing = true;
        // Also covers a state that an earlier Play rewound, since the loop above does not set this
        // flag.
        state->m_fresh = true;
        changed = true;
    }
    if (changed) Changed();
    return true;
}

void Animation::Stop() {
    for (auto& s : m_states) {
        s->m_playing = false;
        s->m_time = 0;
        s->m_fresh = true;
    }
    Changed();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->m_playing = false;
        s->m_time = 0;
        s->m_fresh = true;
        Changed();
    }
}

bool Animation::IsPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_playing; });
}

bool Animation::IsPlaying(std::string_view name) const {
    return std::any_of(m_states.begin(), m_states.end(),
                       [&](const auto& s) { return s->m_playing && s->Name() == name; });
}

void Animation::Sample() {
    for (auto& s : m_states)
        if (s->m_playing) SampleClip(*s->m_clip, s->m_clip->LocalTime(s->m_time, s->Wrap));
}

void Animation::Advance(float deltaSeconds) {
    double dt = std::max(0.f, deltaSeconds);
    std::vector<ClipEvent> events;
    // Pose and playhead of each state first, then the events: a handler sees the new pose.
    struct Pose {
        // Shared ownership keeps the clip alive until it is sampled, even if its state is removed
        // meanwhile.
        std::shared_ptr<const AnimationClip> clip;
        float time;
    };
    std::vector<Pose> poses;
    for (auto& s : m_states) {
        if (!s->m_playing) continue;
        const AnimationClip& clip = *s->m_clip;
        double from = s->m_time, to = from + dt * std::max(0.f, s->Speed);
        clip.CollectEvents(from, to, s->m_fresh, s->Wrap, events);
        s->m_fresh = false;
        // A 1 s clip at 0.9 with a step of 0.2 gets to 1.1: it is posed at exactly 1, and its
        // playhead returns to 0 for the next Play.
        if (s->Wrap == WrapMode::Once && to >= double(clip.Length)) {
            poses.push_back({s->m_clip, clip.Length});
            s->m_playing = false;
            s->m_time = 0;
            s->m_fresh = true;
        } else {
            s->m_time = to;
            poses.push_back({s->m_clip, clip.LocalTime(to, s->Wrap)});
        }
    }
    if (poses.empty()) return;
    uint64_t generation = Generation();
    for (const Pose& p : poses)
        SampleClip(*p.clip, p.time);
    // If the generation moved while the poses were applied, the collected events are dropped.
    if (Generation() == generation) Fire(events);
}

} // namespace engine
