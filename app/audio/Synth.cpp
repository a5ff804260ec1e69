#include "app/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace bp::app {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

Synth::Synth(float seconds) : m_samples(static_cast<size_t>(std::max(0.f, seconds) * kSampleRate), 0.f) {}

Synth& Synth::Tone(float at, float length, const Curve& pitch, const Curve& gain,
                   std::vector<float> harmonics) {
    auto first = static_cast<size_t>(std::max(0.f, at) * kSampleRate);
    auto count = static_cast<size_t>(std::max(0.f, length) * kSampleRate);
    double phase = 0;
    // A layer running past the end of the buffer is cut there; the buffer never grows.
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        float t = float(i) / kSampleRate;
        // Phase is integrated so that glides stay continuous.
        phase += kTwoPi * double(pitch(t)) / kSampleRate;
        double v = std::sin(phase);
        // Index 0 is the overtone at twice the pitch. Multiplying the integrated phase keeps
        // overtones in step with a glide.
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(phase * double(h + 2));
        m_samples[first + i] += float(v) * gain(t);
    }
    return *this;
}

float Synth::NextNoise() {
    // xorshift: the same sounds on every run.
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    // Maps 32 bits onto -1 to 1. The state runs on between Noise calls, so adding or reordering
    // them changes later noise.
    return float(m_noise) / 2147483648.f - 1.f;
}

Synth& Synth::Noise(float at, float length, const Curve& lowPassHz, float highPassHz, const Curve& gain) {
    auto first = static_cast<size_t>(std::max(0.f, at) * kSampleRate);
    auto count = static_cast<size_t>(std::max(0.f, length) * kSampleRate);
    // Three one-pole stages roll the noise off at 18 dB an octave above the cutoff: one stage
    // alone leaves a hiss reaching the top of the hearing range.
    constexpr int kStages = 3;
    float low[kStages] = {}, lowForHigh = 0;
    // With no high-pass the factor is 0, lowForHigh stays 0 and nothing is subtracted below.
    const float highAlpha = highPassHz > 0 ? 1.f - std::exp(float(-kTwoPi) * highPassHz / kSampleRate) : 0.f;
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        float t = float(i) / kSampleRate;
        // The 1 Hz floor keeps alpha above zero when a curve drops to zero or less.
        float alpha = 1.f - std::exp(float(-kTwoPi) * std::max(1.f, lowPassHz(t)) / kSampleRate);
        float v = NextNoise();
        for (float& stage : low)
            v = stage += alpha * (v - stage);
        lowForHigh += highAlpha * (v - lowForHigh);
        m_samples[first + i] += (v - lowForHigh) * gain(t);
    }
    return *this;
}

std::vector<float> Synth::Finish(float peak, float fadeSeconds) {
    auto fade = std::min(m_samples.size() / 2, static_cast<size_t>(fadeSeconds * kSampleRate));
    for (size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        m_samples[i] *= g;
        m_samples[m_samples.size() - 1 - i] *= g;
    }
    return Normalised(peak);
}

std::vector<float> Synth::Normalised(float peak) {
    float loudest = 0;
    for (float s : m_samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest > 0)
        for (float& s : m_samples)
            s *= peak / loudest;
    return std::move(m_samples);
}

std::vector<float> Synth::FinishLoop(float peak, float crossfadeSeconds) {
    auto fade = std::min(m_samples.size() / 2, static_cast<size_t>(crossfadeSeconds * kSampleRate));
    // The last `fade` samples blend into the first ones, and the buffer is shortened by that much:
    // the new end leads straight into the old start.
    size_t keep = m_samples.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        m_samples[i] = m_samples[i] * g + m_samples[keep + i] * (1 - g);
    }
    m_samples.resize(keep);
    return Normalised(peak);
}

namespace env {

Synth::Curve Pluck(float decaySeconds, float attackSeconds) {
    return [=](float t) {
        if (t < attackSeconds) return t / attackSeconds;
        return std::exp(-(t - attackSeconds) / decaySeconds);
    };
}

Synth::Curve Swell(float attack, float length, float release) {
    return [=](float t) {
        if (t < attack) return t / attack;
        if (t > length - release) return std::max(0.f, (length - t) / release);
        return 1.f;
    };
}

Synth::Curve Constant(float value) {
    return [=](float) { return value; };
}

Synth::Curve Glide(float a, float b, float seconds) {
    return [=](float t) {
        // Halfway from 200 to 800 gives 200 * 4^0.5 = 400. Needs a and b nonzero with the same
        // sign, and seconds above zero.
        float u = std::clamp(t / seconds, 0.f, 1.f);
        return a * std::pow(b / a, u);
    };
}

} // namespace env

} // namespace bp::app
