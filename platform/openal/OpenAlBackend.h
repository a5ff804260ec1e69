#pragma once
// The engine's audio backend on an OpenAL device: each voice is an AL source, the master volume
// is the listener's gain, and the master pause holds the sources that were playing.

#include "engine/audio/AudioBackend.h"
#include "platform/openal/OpenAlDevice.h"

#include <memory>
#include <unordered_map>

namespace engine {
class World;
}

namespace bp::platform {

class OpenAlBackend : public engine::AudioBackend {
public:
    // The device must be open and outlive the backend.
    explicit OpenAlBackend(OpenAlDevice& device);
    ~OpenAlBackend() override;

    engine::VoiceId CreateVoice() override;
    void DestroyVoice(engine::VoiceId voice) override;
    void SetClip(engine::VoiceId voice, std::shared_ptr<const engine::AudioClip> clip) override;
    void Play(engine::VoiceId voice, double offsetSeconds = 0) override;
    void Stop(engine::VoiceId voice) override;
    void SetPaused(engine::VoiceId voice, bool paused) override;
    void SetVolume(engine::VoiceId voice, float gain) override;
    void SetPitch(engine::VoiceId voice, float pitch) override;
    void SetLoop(engine::VoiceId voice, bool loop) override;
    void SetPosition(engine::VoiceId voice, const engine::Vector3& position, bool spatial) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    bool IsPaused(engine::VoiceId voice) const override;
    double Time(engine::VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;
    void SetListener(const engine::Vector3& position, const engine::Quaternion& rotation) override;
    void Update(float unscaledDeltaSeconds) override;

    size_t VoiceCount() const { return m_voices.size(); }

private:
    struct Voice {
        unsigned Source = 0; // 0: no AL source could be made; the voice stays silent
        std::shared_ptr<const engine::AudioClip> Clip;
        bool Paused = false;       // paused by its own source
        bool HeldByMaster = false; // playing, but paused by the master pause
    };
    Voice* Get(engine::VoiceId voice);
    const Voice* Get(engine::VoiceId voice) const;
    int State(const Voice& v) const;

    OpenAlDevice& m_device;
    std::unordered_map<engine::VoiceId, Voice> m_voices;
    engine::VoiceId m_next = 1;
    bool m_masterPaused = false;
    int m_framesToSweep = 0;
};

// Plays the world's sounds on the device, when the device is open; else the world keeps its
// silent backend.
void UseOpenAl(engine::World& world, OpenAlDevice& device);

} // namespace bp::platform
