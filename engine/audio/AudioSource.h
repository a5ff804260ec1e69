#pragma once
// A sound in the scene: plays its clip (once or looping) from its object's world position, and
// one-shots that overlap it. Volume, pitch, loop and position reach the backend at once on Play
// and then once a frame. Switching the source or its object off stops it; destroying it
// releases its voices.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component, public Listed<AudioSource> {
public:
    float Volume = 1.f; // 0..1
    float Pitch = 1.f;  // playback speed: 2 is an octave up and twice as fast
    bool Loop = false;
    bool PlayOnAwake = true; // plays its clip whenever it is enabled
    bool Spatial = false;    // heard from its position; otherwise at the listener
    bool Mute = false;

    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }
    // Another clip stops what the source was playing (not its one-shots).
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // Plays the clip from its start (again, if it was playing). A source that is off does not
    // play (logged).
    void Play();
    // The clip once, on a voice of its own, at Volume × volumeScale; overlaps whatever plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();

    // The clip or a one-shot is playing (a paused clip is not).
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip; 0 when it is not playing.
    double Time() const;

    // The audio system, once a frame: settings to the voices, finished one-shots released.
    void SyncVoices();
    // Forgets every voice without touching the backend (the backend is going away).
    void DropVoices();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId Voice;
        float Scale;
    };

    AudioBackend* Backend() const; // the backend this source's voices live in; null without one
    void PushSettings(AudioBackend& backend, VoiceId voice, float scale, bool loop) const;
    void ReleaseOneShots(AudioBackend& backend);

    std::shared_ptr<const AudioClip> m_clip;
    VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
};

} // namespace engine
