// The start's work that a frontend leaves until after its first frame (the pictures of the
// pop-ups and the car icons, the sounds): a sound played before its turn came plays whole all the
// same, and the steps end with every sound made and every picture of the UI drawn.
#include "app/GameApp.h"
#include "app/audio/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioManager.h"
#include "game/flow/GamePlay.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace bp::app {
namespace {

class StartWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        echo = engine::Log::Echo();
        engine::Log::SetEcho(false);
        UseGameSounds({}); // a fresh process: no sound made yet
        GameOptions options;
        options.DeferStartWork = true;
        game = std::make_unique<GameApp>(std::move(options));
        game->Frame();
    }
    void TearDown() override { engine::Log::SetEcho(echo); }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::Resources::Load<engine::AudioClip>("AudioClip/" + name);
    }

    std::unique_ptr<GameApp> game;
    bool echo = true;
};

// The browser opens its sound device after the first frame, which so loses no sound.
TEST_F(StartWorkTest, TheFirstFrameAsksForNoSound) {
    EXPECT_TRUE(AudioManager::Instance()->TakePlayed().empty());
    EXPECT_FALSE(GamePlay::Instance()->BeltAudioSource->IsPlaying());
}

// Through the audio manager (one-shots and loops by name) and the belt's own source, before any
// step ran: the clip is made at once and plays for its length.
TEST_F(StartWorkTest, ASoundPlayedBeforeItsTurnPlaysWhole) {
    struct Case {
        const char* name;
        bool loop;
    };
    for (const Case& c : {Case{"LevelComplete", false}, Case{"buttonClickyDown", false},
                          Case{"page_slide", true}, Case{"belt", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Clip(c.name));
        ASSERT_FALSE(Clip(c.name)->Made()) << "still waiting for its step";
        engine::AudioSource* source = nullptr;
        if (std::string(c.name) == "belt") {
            source = GamePlay::Instance()->BeltAudioSource.Get();
            source->Play();
        } else if (c.loop) {
            source = AudioManager::Instance()->PlaySoundLoop(c.name, 1.f);
        } else {
            AudioManager::Instance()->PlaySound(c.name, 1.f);
            for (const auto& pooled : AudioManager::Instance()->Pool())
                if (pooled && pooled->Enabled() && pooled->Clip() && pooled->Clip()->Name == c.name)
                    source = pooled.Get();
        }
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->Clip());
        EXPECT_EQ(source->Clip(), Clip(c.name)) << "the registered clip, not a stand-in";
        const double length = source->Clip()->Length();
        EXPECT_GT(length, 0.05);
        game->Frame();
        EXPECT_TRUE(source->IsPlaying());
        // Most of its length later it still sounds; a loop sounds on past it.
        const int frames = int(length * (c.loop ? 1.5 : 0.7) * 60);
        for (int i = 1; i < frames; ++i)
            game->Frame();
        EXPECT_TRUE(source->IsPlaying());
        source->Stop();
    }
}

TEST_F(StartWorkTest, TheStepsMakeEverySoundAndPictureAndThenEnd) {
    int steps = 0;
    while (game->FinishStartStep()) {
        ++steps;
        ASSERT_LT(steps, 1000) << "the steps never end";
        game->Frame();
    }
    EXPECT_GT(steps, int(GameSoundNames().size()))
        << "the pop-ups and icons, then a sound a step: no step makes them all";
    for (const std::string& name : GameSoundNames()) {
        ASSERT_TRUE(Clip(name)) << name;
        EXPECT_TRUE(Clip(name)->Made()) << name;
        EXPECT_GT(Clip(name)->Frames(), 0u) << name;
    }
    for (const engine::Graphic* graphic : engine::Graphic::All(&game->World().GetScene())) {
        const auto* image = dynamic_cast<const engine::Image*>(graphic);
        if (!image || !image->GetSprite() || !image->GetSprite()->SourceTexture) continue;
        EXPECT_TRUE(image->GetSprite()->SourceTexture->Made())
            << image->GetGameObject()->Name << ": drawn ahead, not in the frame it shows";
    }
    EXPECT_FALSE(game->FinishStartStep());
}

} // namespace
} // namespace bp::app
