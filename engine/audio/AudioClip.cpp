#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : Name(std::move(name)), m_channels(std::max(1, channels)), m_sampleRate(std::max(1, sampleRate)),
      m_samples(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int channels, int sampleRate,
                                               std::function<std::vector<float>()> make) {
    auto clip = Create(std::move(name), channels, sampleRate);
    clip->m_samples.Defer(std::move(make));
    return clip;
}

void AudioClip::SetSamples(std::vector<float> samples) {
    m_samples.Set(std::move(samples));
    ++m_version;
}

} // namespace engine
