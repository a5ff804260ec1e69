#pragma once
// What plays sound on a device. A voice is one playing sound: every audio source has one for
// its clip, and every one-shot gets its own, so one-shots overlap. The audio system creates and
// releases voices and pushes the sources' settings to them once a frame.

#include "engine/math/Quaternion.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

using VoiceId = uint32_t; // 0 is no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId CreateVoice() = 0;
    // Stops it first; the id is not used again by the caller.
    virtual void DestroyVoice(VoiceId voice) = 0;

    // The clip stays alive while the voice holds it.
    virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    // Plays the clip from `offsetSeconds`, from wherever the voice stood.
    virtual void Play(VoiceId voice, double offsetSeconds = 0) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float gain) = 0; // before the master volume
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // spatial false: heard at the listener, position ignored.
    virtual void SetPosition(VoiceId voice, const Vector3& position, bool spatial) = 0;

    // Playing and not paused; false once a non-looping clip has played to its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Seconds into the clip; 0 when stopped.
    virtual double Time(VoiceId voice) const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    // Pauses every voice at once (the listener's pause), keeping each voice's own state.
    virtual void SetMasterPaused(bool paused) = 0;
    virtual void SetListener(const Vector3& position, const Quaternion& rotation) = 0;

    // Once a frame, with the unscaled frame time (a device backend plays in real time instead).
    virtual void Update(float unscaledDeltaSeconds) { (void)unscaledDeltaSeconds; }
};

} // namespace engine
