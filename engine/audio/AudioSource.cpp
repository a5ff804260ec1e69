/*
 * Drives the backend voices of one source: a lasting voice for its own clip, created by the first
 * Play and then reused, and a new voice for each one-shot. Calls look the backend up through the
 * current audio system and leave the voices alone when there is none. SyncVoices pushes the
 * settings again to live voices and destroys one-shots that have ended.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
    // Destructors, not OnDestroy: a scene torn down with its World skips the lifecycle calls.
    if (AudioBackend* backend = Backend()) {
        ReleaseOneShots(*backend);
        if (m_voice) backend->DestroyVoice(m_voice);
    }
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->Backend() : nullptr;
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == m_clip) return;
    m_clip = std::move(clip);
    // Before the first Play there is no voice to tell; Play hands over m_clip itself.
    if (AudioBackend* backend = Backend(); backend && m_voice) backend->SetClip(m_voice, m_clip);
}

void AudioSource::PushSettings(AudioBackend& backend, VoiceId voice, float scale, bool loop) const {
    // Volume is clamped to 0..1 but the scale only from below, so a Volume of 0.5 with a scale of
    // 3 gives a gain of 1.5. Mute sends 0 and leaves the voice running.
    backend.SetVolume(voice, Mute ? 0.f : math::Clamp01(Volume) * std::max(0.f, scale));
    backend.SetPitch(voice, Pitch);
    backend.SetLoop(voice, loop);
    backend.SetPosition(voice, GetTransform()->Position(), Spatial);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '" + Name() + "' is off and cannot play");
        return;
    }
    AudioBackend* backend = Backend();
    if (!backend || !m_clip) return;
    if (!m_voice) m_voice = backend->CreateVoice();
    backend->SetClip(m_voice, m_clip);
    // Settings go in before the start, so that a reused voice does not begin with the volume,
    // pitch or position of its last play.
    PushSettings(*backend, m_voice, 1.f, Loop);
    backend->Play(m_voice, 0);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '" + Name() + "' is off and cannot play");
        return;
    }
    AudioBackend* backend = Backend();
    if (!backend) return;
    VoiceId voice = backend->CreateVoice();
    backend->SetClip(voice, std::move(clip));
    PushSettings(*backend, voice, volumeScale, false);
    backend->Play(voice, 0);
    // The scale is kept with the voice because SyncVoices works out the gain afresh from the
    // current Volume.
    m_oneShots.push_back({voice, volumeScale});
}

void AudioSource::ReleaseOneShots(AudioBackend& backend) {
    for (const OneShot& shot : m_oneShots)
        backend.DestroyVoice(shot.Voice);
    m_oneShots.clear();
}

void AudioSource::Stop() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    // The source's own voice is stopped but kept for the next Play, while one-shots are destroyed
    // outright and cannot be resumed.
    if (m_voice) backend->Stop(m_voice);
    ReleaseOneShots(*backend);
}

void AudioSource::Pause() {
    // Pauses only the source's own voice; one-shots play on, so IsPlaying can still be true
    // afterwards.
    if (AudioBackend* backend = Backend(); backend && m_voice) backend->SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
    if (AudioBackend* backend = Backend(); backend && m_voice) backend->SetPaused(m_voice, false);
}

bool AudioSource::IsPlaying() const {
    AudioBackend* backend = Backend();
    if (!backend) return false;
    if (m_voice && backend->IsPlaying(m_voice)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [&](const OneShot& s) { return backend->IsPlaying(s.Voice); });
}

bool AudioSource::IsPaused() const {
    AudioBackend* backend = Backend();
    return backend && m_voice && backend->IsPaused(m_voice);
}

double AudioSource::Time() const {
    AudioBackend* backend = Backend();
    return backend && m_voice ? backend->Time(m_voice) : 0.0;
}

void AudioSource::SyncVoices() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    // Pushed whether or not the voice is playing, so changes to Volume, Pitch, Loop or the
    // object's position reach it without another Play.
    if (m_voice) PushSettings(*backend, m_voice, 1.f, Loop);
    std::erase_if(m_oneShots, [&](const OneShot& s) {
        // IsPlaying is false for a paused voice, so without the second test a paused one-shot
        // would be taken for finished and destroyed.
        if (backend->IsPlaying(s.Voice) || backend->IsPaused(s.Voice)) {
            PushSettings(*backend, s.Voice, s.Scale, false);
            return false;
        }
        backend->DestroyVoice(s.Voice);
        return true;
    });
}

// Forgets the ids without destroying the voices, so it suits a backend that is going away or has
// already released them. The destructor then has nothing left to destroy, and a later Play creates
// a new voice.
void AudioSource::DropVoices() {
    m_voice = 0;
    m_oneShots.clear();
}

} // namespace engine
