/*
 * Answers what a player needs to know about a clip: where its playhead falls, which events a step
 * passes and which property a track drives. The playhead is handed in as plain times, so one clip
 * can serve many players. AddEvent keeps the events sorted, and CollectEvents relies on that to
 * report them in order without sorting.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A frame that spans more laps than this (a very short loop) passes the events of the last laps only.
constexpr long long kMaxLapsPerStep = 64;
} // namespace

AnimationClip& AnimationClip::AddTrack(std::string path, std::string property, AnimationCurve curve) {
    m_tracks.push_back({std::move(path), std::move(property), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(ClipEvent event) {
    // The upper bound lies behind events of equal time, which keeps those in the order they were
    // added.
    auto it = std::upper_bound(m_events.begin(), m_events.end(), event.Time,
                               [](float t, const ClipEvent& e) { return t < e.Time; });
    m_events.insert(it, std::move(event));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name,
                                       std::function<void(GameObject&, const ClipEvent&)> callback) {
    ClipEvent e;
    e.Time = time;
    e.Name = std::move(name);
    e.Callback = std::move(callback);
    return AddEvent(std::move(e));
}

float AnimationClip::LocalTime(double seconds, WrapMode wrap) const {
    if (Length <= 0) return 0.f;
    seconds = std::max(0.0, seconds);
    // At exactly Length a loop is back at 0, while the other wraps stay at Length. With a length
    // of 1, 2.5 s gives 0.5 in a loop.
    if (wrap == WrapMode::Loop) return static_cast<float>(std::fmod(seconds, double(Length)));
    return static_cast<float>(std::min(seconds, double(Length)));
}

void AnimationClip::CollectEvents(double from, double to, bool includeFrom, WrapMode wrap,
                                  std::vector<ClipEvent>& out) const {
    if (m_events.empty() || to < from) return;
    // The start is left out so that consecutive steps do not fire an event twice: 0.2 to 0.5
    // passes an event at 0.5, and 0.5 to 0.8 does not.
    auto passes = [&](double at) { return (at > from || (includeFrom && at >= from)) && at <= to; };
    double length = Length;
    if (wrap != WrapMode::Loop || length <= 0) {
        // An event beyond the clip's end is never passed. In a clip of zero length, one at time 0
        // still can be.
        for (const ClipEvent& e : m_events)
            if (e.Time <= std::max(0.0, length) && passes(e.Time)) out.push_back(e);
        return;
    }
    auto lastLap = static_cast<long long>(std::floor(to / length));
    auto firstLap = std::max(static_cast<long long>(std::floor(from / length)), lastLap - kMaxLapsPerStep);
    // With a length of 1, a step from 0.8 to 2.1 tests an event at 0.5 as 0.5, 1.5 and 2.5, and
    // only 1.5 is passed. Going lap by lap also puts an event at Length before one at 0 of the
    // next lap.
    for (long long lap = firstLap; lap <= lastLap; ++lap)
        for (const ClipEvent& e : m_events) {
            // Each lap passes every event once, at lap × Length + its time.
            if (e.Time > length) continue;
            if (passes(double(lap) * length + e.Time)) out.push_back(e);
        }
}

const AnimatedProperty* AnimationClip::TrackProperty(size_t track) const {
    if (track >= m_tracks.size()) return nullptr;
    // A track added since the last lookup changes the size and resets both caches, so a missing
    // property may be reported again.
    if (m_resolved.size() != m_tracks.size()) {
        m_resolved.assign(m_tracks.size(), nullptr);
        m_warned.assign(m_tracks.size(), false);
    }
    // Looked up until found, so a property registered after the clip was built is picked up;
    // a missing one is reported once.
    if (!m_resolved[track]) {
        m_resolved[track] = AnimationProperties::Find(m_tracks[track].Property);
        if (!m_resolved[track] && !m_warned[track]) {
            m_warned[track] = true;
            Log::Warning("Animation clip '" + Name + "': no animatable property '" +
                         m_tracks[track].Property + "'");
        }
    }
    return m_resolved[track];
}

} // namespace engine
