// The synthesised sounds: every clip the game plays is registered where the audio manager looks,
// each is short, audible and never clips, starts and ends without a click, and the belt loop
// joins end to start and stays quiet.
#include "app/audio/GameSounds.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace bp::app {
namespace {

// The clip names the game plays (the audio manager's callers), and the belt loop.
const std::vector<std::string> kPlayed = {
    "buttonClickyDown", "buttonClickyUp",   "slid2-pitched_up", "BoxSpawnSfx", "airseal",
    "Confetti",         "LevelComplete",    "page_slide",       "car_select",  "skin_unlock_select",
    "car_reward_get",   "coin_reward_open", "parking_get",      "belt",        "ui_click",
};

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
}

// Fraction of a clip's energy above `hz`: the clip through a fourth-order Butterworth high-pass
// (two biquads, Q 0.541 and 1.307), its energy over the clip's.
double EnergyAbove(const std::vector<float>& s, int rate, double hz) {
    const double w = 2 * 3.141592653589793 * hz / rate, cw = std::cos(w), sw = std::sin(w);
    std::vector<double> x(s.begin(), s.end());
    for (double q : {0.5411961, 1.3065630}) {
        double alpha = sw / (2 * q), a0 = 1 + alpha;
        double b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, b2 = b0, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    double high = 0, all = 0;
    for (size_t i = 0; i < s.size(); ++i)
        high += x[i] * x[i], all += double(s[i]) * s[i];
    return all > 0 ? high / all : 0;
}

TEST(GameSoundsTest, EveryPlayedClipIsRegisteredUnderItsName) {
    engine::Resources::Clear();
    RegisterSounds();
    for (const std::string& name : kPlayed) {
        auto clip = engine::Resources::Load<engine::AudioClip>("AudioClip/" + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name, name);
    }
    auto before = engine::Resources::Load<engine::AudioClip>("AudioClip/airseal");
    // After the resources are cleared the same clips come back, not a second synthesis.
    engine::Resources::Clear();
    RegisterSounds();
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("AudioClip/airseal"), before);
    EXPECT_FALSE(MakeGameSound("no such sound"));
    engine::Resources::Clear();
}

TEST(GameSoundsTest, ClipsAreShortAudibleAndNeverClip) {
    for (const std::string& name : kPlayed) {
        SCOPED_TRACE(name);
        auto clip = MakeGameSound(name);
        ASSERT_TRUE(clip);
        const auto& s = clip->Samples();
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), 0.03);
        EXPECT_LE(clip->Length(), 2.0);
        for (float v : s)
            ASSERT_TRUE(std::isfinite(v));
        float peak = Peak(s);
        EXPECT_LE(peak, 0.9f);
        EXPECT_GE(peak, name == "belt" ? 0.1f : 0.3f) << "too quiet to hear";
        if (name == "belt") continue;
        // No click at either end: the first and last few milliseconds fade from and to silence.
        const size_t edge = size_t(clip->SampleRate() / 1000);
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
        EXPECT_LT(Peak({s.end() - long(edge), s.end()}), 0.25f * peak);
    }
}

TEST(GameSoundsTest, BeltLoopJoinsSmoothlyAndStaysQuiet) {
    auto belt = MakeGameSound("belt");
    ASSERT_TRUE(belt);
    const auto& s = belt->Samples();
    ASSERT_GT(s.size(), 1000u);
    // The jump from the last sample back to the first is no bigger than the loop's ordinary
    // sample-to-sample steps.
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.01f);
    for (const std::string& name : kPlayed) {
        if (name == "belt") continue;
        EXPECT_LT(Peak(s), Peak(MakeGameSound(name)->Samples())) << "louder than " << name;
    }
}

TEST(GameSoundsTest, ClipsAreSoftWithLittleEnergyAboveEightKilohertz) {
    // Sanity of the measure: white noise has about 64 % of its energy above 8 kHz at 44.1 kHz,
    // a 1 kHz tone almost none.
    std::vector<float> noise(44100), tone(44100);
    uint32_t r = 1;
    for (size_t i = 0; i < noise.size(); ++i) {
        r = r * 1664525u + 1013904223u;
        noise[i] = float(r >> 8) / float(1 << 24) - 0.5f;
        tone[i] = std::sin(2 * 3.14159265f * 1000 * float(i) / 44100);
    }
    EXPECT_GT(EnergyAbove(noise, 44100, 8000), 0.5);
    EXPECT_LT(EnergyAbove(tone, 44100, 8000), 1e-4);
    for (const std::string& name : kPlayed) {
        auto clip = MakeGameSound(name);
        ASSERT_TRUE(clip);
        double high = EnergyAbove(clip->Samples(), clip->SampleRate(), 8000);
        EXPECT_LT(high, 0.005) << name << ": harsh, " << 100 * high << " % of its energy above 8 kHz";
    }
}

TEST(GameSoundsTest, SynthesisIsTheSameEveryTime) {
    // The frontend synthesises on another thread at start-up; the result must not depend on it.
    GameSoundSet a = SynthesizeGameSounds(), b = SynthesizeGameSounds();
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, clip] : a)
        EXPECT_EQ(clip->Samples(), b.at(name)->Samples()) << name;
}

} // namespace
} // namespace bp::app
