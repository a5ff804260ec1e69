#pragma once
// Sound data: interleaved float samples (-1..1) at a sample rate, one or more channels. Clips
// are synthesised by code and shared by every source that plays them; a deferred clip makes its
// samples when they are first asked for, so synthesis need not hold up the start.

#include "engine/core/MadeOnce.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string Name;

    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples = {});
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples = {}) {
        return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
    }

    // A clip whose samples `make` answers the first time they, or the clip's length, are asked
    // for: whoever plays it gets the whole sound, never a silent one. Main thread only.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int channels, int sampleRate,
                                               std::function<std::vector<float>()> make);

    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    const std::vector<float>& Samples() const { return m_samples.Get(); }
    // Whole frames only: a trailing partial frame is not counted.
    size_t Frames() const { return Samples().size() / static_cast<size_t>(m_channels); }
    double Length() const { return double(Frames()) / double(m_sampleRate); }

    // False while a deferred clip's samples are still to be made.
    bool Made() const { return m_samples.Made(); }
    // Makes a deferred clip's samples now (nothing when they are made).
    void Make() const { m_samples.Get(); }

    void SetSamples(std::vector<float> samples);
    // Bumped when the samples change; a backend uploads its buffer again when it differs.
    uint64_t Version() const { return m_version; }

private:
    int m_channels;
    int m_sampleRate;
    MadeOnce<std::vector<float>> m_samples;
    uint64_t m_version = 1;
};

} // namespace engine
