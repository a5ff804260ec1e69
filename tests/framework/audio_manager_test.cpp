// The sound player: clips by name from the scene list or the resources, and its pool of sources.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "framework/audio/AudioManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using bp::AudioManager;

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return engine::AudioClip::Create(name, 1, 1000, std::vector<float>(size_t(seconds * 1000), 0.1f));
}

const std::string kBlueMissing = "<color=blue> 未序列化该音效 </color>";
const std::string kBlueNoPath = "<color=blue> Resources路径为空 </color>";
const std::string kRedFailed = "<color=red> Resources加载失败 </color>";

struct AudioManagerTest : ::testing::Test {
    engine::World world;
    AudioManager* audio = nullptr;

    void SetUp() override {
        engine::Resources::Register<engine::AudioClip>("AudioClip/loaded", Clip("loaded", 0.2f));
        auto* obj = world.GetScene().CreateObject("AudioManager");
        audio = obj->AddComponent<AudioManager>();
        audio->audioClips = {Clip("listed", 0.2f), Clip("short", 0.1f), Clip("long", 0.5f)};
        world.Frame(); // Init on the first frame
    }
    void TearDown() override { engine::Resources::Unregister<engine::AudioClip>("AudioClip/loaded"); }

    int Busy() const {
        return int(std::count_if(audio->Pool().begin(), audio->Pool().end(),
                                 [](const auto& s) { return s && s->Enabled(); }));
    }
    int Size() const {
        return int(
            std::count_if(audio->Pool().begin(), audio->Pool().end(), [](const auto& s) { return bool(s); }));
    }
    // Source objects left under the manager (the base source and the pooled copies).
    int SourceObjects() const { return int(audio->GetTransform()->ChildCount()); }
};

TEST_F(AudioManagerTest, FindsClipsInTheListThenInTheResourcesLoggingTheFirstMissOnly) {
    struct Case {
        std::string path, clip;
        bool plays;
        std::vector<std::string> firstLog, secondLog;
    } cases[] = {
        {"AudioClip", "listed", true, {}, {}},
        {"AudioClip", "loaded", true, {kBlueMissing + "loaded"}, {}},
        {"",
         "loaded",
         false,
         {kBlueMissing + "loaded", kBlueNoPath + "loaded"},
         {kBlueMissing + "loaded", kBlueNoPath + "loaded"}},
        {"AudioClip",
         "nowhere",
         false,
         {kBlueMissing + "nowhere", kRedFailed + "nowhere"},
         {kBlueMissing + "nowhere", kRedFailed + "nowhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + "/" + c.clip);
        TearDown();
        SetUp();
        audio->clipResourcePath = c.path;
        for (const auto* expected : {&c.firstLog, &c.secondLog}) {
            engine::LogCapture log;
            audio->PlaySound(c.clip, 1);
            std::vector<std::string> texts;
            for (const auto& line : log.Lines())
                texts.push_back(line.Text);
            EXPECT_EQ(texts, *expected);
        }
        EXPECT_EQ(Busy() > 0, c.plays);
        EXPECT_EQ(audio->PlaySoundLoop(c.clip, 1) != nullptr, c.plays);
    }
}

TEST_F(AudioManagerTest, PoolGrowsWhenBusyAndLetsEveryIdleSourceGoOncePastItsThreshold) {
    // Four overlapping sounds: four sources. The shortest ends first, leaving four in the pool
    // (more than 3), so every idle one goes; the three that end later stay, idle.
    audio->PlaySound("short", 1);
    audio->PlaySound("long", 1);
    audio->PlaySound("long", 1);
    audio->PlaySound("long", 1);
    EXPECT_EQ(Size(), 4);
    EXPECT_EQ(Busy(), 4);
    world.Advance(0.2);
    EXPECT_EQ(Size(), 3);
    EXPECT_EQ(Busy(), 3);
    world.Advance(0.5);
    EXPECT_EQ(Size(), 3);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(SourceObjects(), 4); // the base source and the three idle ones

    // Three idle sources are reused by the next three sounds: nothing new is made.
    std::vector<engine::AudioSource*> before;
    for (const auto& s : audio->Pool())
        before.push_back(s.Get());
    for (int i = 0; i < 3; ++i)
        audio->PlaySound("listed", 0.5f);
    std::vector<engine::AudioSource*> after;
    for (const auto& s : audio->Pool())
        after.push_back(s.Get());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Busy(), 3);
    for (const auto& s : audio->Pool())
        EXPECT_FLOAT_EQ(s->Volume, 0.5f);
}

TEST_F(AudioManagerTest, ALoopKeepsItsSourceBusyUntilTheCallerStopsIt) {
    engine::AudioSource* loop = audio->PlaySoundLoop("short", {1, 2, 3}, 1);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->Loop);
    world.Advance(1.0);
    EXPECT_TRUE(loop->Enabled());
    EXPECT_TRUE(loop->IsPlaying());
    loop->Stop();
    world.Frame();
    EXPECT_FALSE(loop->Enabled());
    EXPECT_EQ(Busy(), 0);
}

TEST_F(AudioManagerTest, PlaysNothingBeforeItsFirstFrame) {
    auto* early = world.GetScene().CreateObject("Early")->AddComponent<AudioManager>();
    early->audioClips = {Clip("listed", 0.2f)};
    early->PlaySound("loaded", 1); // found, but no base source yet: nothing to copy
    EXPECT_TRUE(early->Pool().empty());
}

} // namespace
