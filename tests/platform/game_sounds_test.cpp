// The synthesised sounds: every clip the game plays is registered where the audio manager looks,
// each is short, audible and never clips, starts and ends without a click, and the belt loop
// joins end to start and stays quiet.
#include "app/audio/GameSounds.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace bp::app {
namespace {

// The clip names the game plays (the audio manager's callers), and the belt loop.
const std::vector<std::string> kPlayed = {
    "buttonClickyDown", "buttonClickyUp",   "slid2-pitched_up", "BoxSpawnSfx", "airseal",
    "Confetti",         "LevelComplete",    "page_slide",       "car_select",  "skin_unlock_select",
    "car_reward_get",   "coin_reward_open", "parking_get",      "belt",
};

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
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

TEST(GameSoundsTest, SynthesisIsTheSameEveryTime) {
    // The frontend synthesises on another thread at start-up; the result must not depend on it.
    GameSoundSet a = SynthesizeGameSounds(), b = SynthesizeGameSounds();
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, clip] : a)
        EXPECT_EQ(clip->Samples(), b.at(name)->Samples()) << name;
}

} // namespace
} // namespace bp::app
