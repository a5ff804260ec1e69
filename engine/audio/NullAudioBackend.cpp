/*
 * Simulates playback as plain state in a map from voice id to Voice: most calls write fields, and
 * Update moves the playheads and ends voices. Setting anything on an unknown id does nothing, and
 * asking about one gives false or 0. A paused voice keeps Playing set, so both flags decide
 * whether it is running.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId NullAudioBackend::CreateVoice() {
    // Ids count up from 1 and are not handed out again, so a stale id finds nothing instead of a
    // newer voice.
    VoiceId id = m_next++;
    m_voices.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    m_voices.erase(voice);
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice) {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

void NullAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = Get(voice)) {
        // A device stops a source whose buffer is replaced.
        v->Clip = std::move(clip);
        v->Playing = v->Paused = false;
        v->Time = 0;
    }
}

void NullAudioBackend::Play(VoiceId voice, double offsetSeconds) {
    Voice* v = Get(voice);
    if (!v || !v->Clip) return;
    v->Playing = true;
    v->Paused = false;
    // An offset of 5 in a 3-second clip starts at 3, and the next Update that advances the voice
    // ends or wraps it.
    v->Time = std::clamp(offsetSeconds, 0.0, v->Clip->Length());
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Get(voice)) {
        v->Playing = v->Paused = false;
        v->Time = 0;
    }
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    // Pausing a stopped voice has no effect, which keeps Paused from being set without Playing.
    if (Voice* v = Get(voice)) v->Paused = paused && v->Playing;
}

void NullAudioBackend::SetVolume(VoiceId voice, float gain) {
    if (Voice* v = Get(voice)) v->Gain = gain;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Get(voice)) v->Pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Get(voice)) v->Loop = loop;
}

void NullAudioBackend::SetPosition(VoiceId voice, const Vector3& position, bool spatial) {
    if (Voice* v = Get(voice)) {
        v->Position = position;
        v->Spatial = spatial;
    }
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->Playing && !v->Paused;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->Paused;
}

double NullAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->Time : 0;
}

size_t NullAudioBackend::PlayingCount() const {
    return static_cast<size_t>(std::count_if(m_voices.begin(), m_voices.end(), [](const auto& e) {
        return e.second.Playing && !e.second.Paused;
    }));
}

void NullAudioBackend::Update(float unscaledDeltaSeconds) {
    if (m_masterPaused) return;
    double dt = std::max(0.f, unscaledDeltaSeconds);
    for (auto& [id, v] : m_voices) {
        if (!v.Playing || v.Paused || !v.Clip) continue;
        double length = v.Clip->Length();
        v.Time += dt * std::fabs(double(v.Pitch));
        // The margin lets a sum of frame times that rounding leaves just short of the length count
        // as the end.
        if (v.Time + 1e-9 < length) continue;
        if (v.Loop && length > 0) {
            // The overshoot carries over: at 1.9 s of a 2 s clip, a 0.1 s frame at pitch 2 gives
            // 2.1 and leaves 0.1. A zero-length loop ends instead, since fmod by zero is not a
            // number.
            v.Time = std::fmod(v.Time, length);
        } else {
            v.Playing = false;
            v.Time = 0;
        }
    }
}

} // namespace engine
