#pragma once
// A tiny offline synthesiser for the game's sound effects: tones with pitch glides, filtered
// noise and envelopes mixed into a mono buffer, then faded at the edges and levelled to a peak.

#include <cstdint>
#include <functional>
#include <vector>

namespace bp::app {

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    explicit Synth(float seconds);

    // Pitch in Hz over time (seconds since the sound's start), gain envelope over time since it
    // starts at `at`. `harmonics` adds overtones at 2×, 3×, ... with the given relative gains.
    using Curve = std::function<float(float t)>;
    Synth& Tone(float at, float length, const Curve& pitch, const Curve& gain,
                std::vector<float> harmonics = {});
    // White noise through a three-pole low-pass (cutoff over time, Hz) and a one-pole high-pass
    // (fixed, Hz).
    Synth& Noise(float at, float length, const Curve& lowPassHz, float highPassHz, const Curve& gain);

    // Short fades at both ends (no clicks), then scaled so the loudest sample is `peak`.
    std::vector<float> Finish(float peak, float fadeSeconds = 0.003f);
    // For loops: the tail is cross-faded into the head so the end meets the start smoothly.
    std::vector<float> FinishLoop(float peak, float crossfadeSeconds);

    size_t Length() const { return m_samples.size(); }

private:
    float NextNoise();
    // Scales the samples so that the loudest is `peak`, and hands them over.
    std::vector<float> Normalised(float peak);

    std::vector<float> m_samples;
    uint32_t m_noise = 0x9E3779B9u;
};

// Envelopes and glides for the curves above.
namespace env {
// Instant attack (a few ms), exponential decay with the given time constant.
Synth::Curve Pluck(float decaySeconds, float attackSeconds = 0.002f);
// Rises over `attack`, holds, falls over `release` before `length`.
Synth::Curve Swell(float attack, float length, float release);
Synth::Curve Constant(float value);
// From a to b over `seconds` on a log (musical) scale, then held.
Synth::Curve Glide(float a, float b, float seconds);
} // namespace env

} // namespace bp::app
