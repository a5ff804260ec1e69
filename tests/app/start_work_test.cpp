// The start's work that a frontend leaves until after its first frame (the pictures of the
// pop-ups and the car icons, the sounds): a sound played before its turn came plays whole all the
// same, and the steps end with every sound made and every picture of the UI drawn.
#include "app/GameApp.h"
#include "app/audio/GameSounds.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioManager.h"
#include "game/flow/GamePlay.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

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

// A game whose start is finished a step a frame plays exactly as one that finished it before its
// first frame: the same state at every dump of a level won, its screens opened and the shop
// visited while the steps are still under way (the log aside: it begins where each runner does).
TEST(StartWorkPlayTest, ADeferredStartPlaysAsAnEagerOne) {
    const std::string script = "tap 3 2\ndump\nframes 20\ndump\nwait 3\ndump\nclick NextButton\nwait 1\n"
                               "click SkinButton\nwait 1\ndump\nclick CloseButton\nclick PauseButton\n"
                               "frames 5\ndump\n";
    auto dumps = [](const std::string& out) {
        std::vector<nlohmann::json> states;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            states.push_back(nlohmann::json::parse(line));
            states.back().erase("log");
        }
        return states;
    };
    auto play = [&script, &dumps](bool deferred) {
        engine::Clock::SetFixed({2027, 1, 2, 9, 0, 0}, true);
        engine::Random::InitState(7);
        UseGameSounds({});
        std::ostringstream out, err;
        std::istringstream in(script);
        if (deferred) {
            GameOptions options;
            options.DeferStartWork = true;
            GameApp game(std::move(options));
            // A step every sixteenth frame: the screens and the sounds come before their steps.
            bool stepsLeft = true;
            int frame = 0;
            ScenarioRunner runner(
                game,
                [&game, &stepsLeft, &frame] {
                    game.Frame();
                    if (stepsLeft && ++frame % 16 == 0) stepsLeft = game.FinishStartStep();
                },
                60);
            EXPECT_EQ(runner.Run(in, out, err), 0) << err.str();
            EXPECT_TRUE(stepsLeft) << "the script ran while the steps were under way";
        } else {
            ScenarioRunner runner;
            EXPECT_EQ(runner.Run(in, out, err), 0) << err.str();
        }
        engine::Clock::UseSystem();
        return dumps(out.str());
    };
    const std::vector<nlohmann::json> eager = play(false), deferred = play(true);
    ASSERT_EQ(eager.size(), 5u);
    EXPECT_EQ(eager[2]["result"], "success");
    EXPECT_EQ(eager[3]["shop"]["open"], true);
    ASSERT_EQ(deferred.size(), eager.size());
    for (size_t i = 0; i < eager.size(); ++i)
        EXPECT_EQ(deferred[i], eager[i]) << "dump " << i;
}

} // namespace
} // namespace bp::app
