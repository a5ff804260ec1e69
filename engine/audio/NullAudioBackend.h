#pragma once
// An audio backend that plays nothing but keeps time as a device would: a voice's playhead
// advances with the unscaled frame time (times its pitch) and a non-looping voice stops when its
// clip's length has passed. Headless runs and tests use it, and it stands in when no device opens.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <unordered_map>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> Clip;
        bool Playing = false;
        bool Paused = false;
        bool Loop = false;
        double Time = 0;
        float Gain = 1;
        float Pitch = 1;
        Vector3 Position;
        bool Spatial = false;
    };

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void Play(VoiceId voice, double offsetSeconds = 0) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPosition(VoiceId voice, const Vector3& position, bool spatial) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { m_masterVolume = volume; }
    void SetMasterPaused(bool paused) override { m_masterPaused = paused; }
    void SetListener(const Vector3& position, const Quaternion& rotation) override {
        m_listenerPosition = position;
        m_listenerRotation = rotation;
    }
    void Update(float unscaledDeltaSeconds) override;

    // For tests and tools: what a device would be doing.
    size_t VoiceCount() const { return m_voices.size(); }
    size_t PlayingCount() const;
    const Voice* Find(VoiceId voice) const;
    float MasterVolume() const { return m_masterVolume; }
    bool MasterPaused() const { return m_masterPaused; }
    const Vector3& ListenerPosition() const { return m_listenerPosition; }

private:
    Voice* Get(VoiceId voice);

    std::unordered_map<VoiceId, Voice> m_voices;
    VoiceId m_next = 1;
    float m_masterVolume = 1;
    bool m_masterPaused = false;
    Vector3 m_listenerPosition;
    Quaternion m_listenerRotation;
};

} // namespace engine
