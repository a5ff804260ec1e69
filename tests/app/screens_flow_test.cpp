// The level's end and the screens, driven as a player would through the scenario runner on the
// real scene: the success and fail routines step by step, the result screens' ways back into
// play, the HUD's reset, pause and settings, focus loss and the tutorial hand.
#include "SimFixture.h"
#include "app/sim/ScreenProbe.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Guide.h"
#include "game/progress/Game.h"
#include "game/ui/CoinUI.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GuideScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/ProgressUI.h"
#include "game/ui/SkinReward.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace bp::testing {
namespace {

// One press wins: the block is pushed into the hole next to it.
const json kWin = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}});
// One press leaves the block stuck beside a hole it can never reach.
const json kStuck = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {5, 0, 3}}});

int Count(const json& list, const std::string& prefix) {
    return int(std::count_if(list.begin(), list.end(),
                             [&](const json& e) { return e.get<std::string>().rfind(prefix, 0) == 0; }));
}

engine::Animator* HudAnim() {
    return UIManager::Instance()->GameScreen->Anim.Get();
}

class ScreensTest : public SimTest {
protected:
    // Frames until the level has ended (the board reported), at most 5 s.
    void UntilResult() {
        for (int i = 0; i < 300 && Dump()["state"] != "Result"; ++i)
            Run("frames 1");
        ASSERT_EQ(Dump()["state"], "Result");
    }
    // Plays a layout at a level up to the frame its end is reported, and empties the dump's
    // event lists, so what follows is the routine's own.
    void EndLevel(int level, const json& layout) {
        Run("level " + std::to_string(level));
        Load(layout);
        Run("tap 0 3");
        UntilResult();
    }
};

TEST_F(ScreensTest, TheSuccessRoutineTakesItsStepsAtTheirTimes) {
    EndLevel(5, kWin);
    json d = Dump();
    EXPECT_EQ(d["screens"], json({"GameScreen"}));
    EXPECT_EQ(d["haptics"]["medium"], 1);
    // Frames after the report (60 a second): each step checked two frames early and two late.
    struct Step {
        int Frame;
        bool Done;
    };
    int at = 0;
    auto advance = [&](int frame) {
        Run("frames " + std::to_string(frame - at));
        at = frame;
        return Dump();
    };
    d = advance(16); // 0.3 s is frame 18: confetti
    EXPECT_FALSE(Has(d["sounds"], "Confetti"));
    d = advance(20);
    EXPECT_TRUE(Has(d["sounds"], "Confetti"));
    advance(51); // 0.883 s is frame 53: the HUD closes
    EXPECT_FALSE(HudAnim()->IsInState("Close"));
    advance(55);
    EXPECT_TRUE(HudAnim()->IsInState("Close"));
    d = advance(76); // 1.3 s is frame 78: stored level, sound, screen, analytics
    EXPECT_EQ(d["stored_level"], 5);
    EXPECT_FALSE(Has(d["screens"], "SuccScreen"));
    d = advance(80);
    EXPECT_EQ(d["state"], "Result");
    EXPECT_EQ(d["stored_level"], 6);
    EXPECT_EQ(d["store"]["LevelNum"], 6);
    EXPECT_TRUE(Has(d["sounds"], "LevelComplete"));
    EXPECT_TRUE(Has(d["screens"], "SuccScreen"));
    EXPECT_TRUE(Has(d["analytics"], "progression:complete:game:level:5"));
    EXPECT_TRUE(Has(d["log"], "info: Pass Level :5"));
    // The won level's number, while the stored one moved on.
    EXPECT_TRUE(Has(d["texts"], "Level 5 Passed!")) << d["texts"];
    Run("click NextButton");
    // Every fifth won level offers a car first; declining it goes on.
    d = Dump();
    EXPECT_EQ(d["reward"], "SkinReward");
    EXPECT_EQ(d["state"], "Result");
    Run("wait 2.1\nclick BtnCancel");
    d = Dump();
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_EQ(d["level"], 6);
    EXPECT_TRUE(HudAnim()->IsInState("Show")); // the entry animation from its start
    EXPECT_LT(HudAnim()->GetCurrentStateNormalizedTime(), 0.5f);
}

TEST_F(ScreensTest, TheFailRoutineClosesTheHudThenOpensTheFailScreen) {
    EndLevel(7, kStuck);
    int at = 0;
    auto advance = [&](int frame) {
        Run("frames " + std::to_string(frame - at));
        at = frame;
        return Dump();
    };
    advance(16); // 0.3 s: the HUD closes
    EXPECT_FALSE(HudAnim()->IsInState("Close"));
    advance(20);
    EXPECT_TRUE(HudAnim()->IsInState("Close"));
    json d = advance(41); // 0.717 s is frame 43: the fail screen
    EXPECT_EQ(d["screens"], json({"GameScreen"}));
    d = advance(45);
    EXPECT_EQ(d["screens"], json({"FailScreen"})); // the HUD is off
    EXPECT_TRUE(Has(d["analytics"], "progression:fail:game:level:7"));
    EXPECT_EQ(d["stored_level"], 7);
    EXPECT_EQ(d["result"], "fail");
}

TEST_F(ScreensTest, ASecondReportWhileTheLevelEndsIsIgnored) {
    struct Case {
        const json& Layout;
        bool SecondIsSuccess;
        const char* Result;
        int StoredLevel;
    };
    for (const Case& c : {Case{kWin, true, "success", 3}, Case{kWin, false, "success", 3},
                          Case{kStuck, true, "fail", 2}, Case{kStuck, false, "fail", 2}}) {
        EndLevel(2, c.Layout);
        Run("frames 10");
        if (c.SecondIsSuccess)
            GamePlay::Instance()->GameSuccess();
        else
            GamePlay::Instance()->GameFail(true);
        Run("wait 2");
        json d = Dump();
        EXPECT_EQ(d["result"], c.Result);
        EXPECT_EQ(d["stored_level"], c.StoredLevel) << c.Result;
        EXPECT_EQ(Count(d["analytics"], "progression:complete:game"), c.StoredLevel == 3 ? 1 : 0);
        EXPECT_EQ(Count(d["analytics"], "progression:fail"), c.StoredLevel == 3 ? 0 : 1);
        EXPECT_EQ(d["screens"].size(), c.StoredLevel == 3 ? 2u : 1u) << d["screens"];
    }
}

TEST_F(ScreensTest, EveryWayOffTheFailScreenReplaysTheSameLevel) {
    for (const char* way : {"click RestartButton", "click BtnNoThanks", "tap-screen 0.5 0.04"}) {
        EndLevel(8, kStuck);
        Run("wait 1");
        ASSERT_TRUE(Has(Dump()["screens"], "FailScreen"));
        Run(way);
        Run("frames 10");
        EXPECT_EQ(Dump()["state"], "Result") << way << ": the closing clip plays first";
        Run("wait 0.4");
        json d = Dump();
        EXPECT_EQ(d["state"], "Gaming") << way;
        EXPECT_EQ(d["level"], 8);
        EXPECT_EQ(d["screens"], json({"GameScreen"})) << way;
        EXPECT_EQ(d["blocks"][0]["pos"], json({1, 1, 3})) << way; // the board is built afresh
        EXPECT_TRUE(HudAnim()->IsInState("Show"));
    }
}

TEST_F(ScreensTest, AFailedReviveVideoShowsTheNoticeAndKeepsTheScreen) {
    Run("remote ad_config none"); // no network listed: every video request fails
    EndLevel(9, kStuck);
    Run("wait 1\nclick ReviveButton\nframes 5");
    json d = Dump();
    EXPECT_TRUE(Has(d["screens"], "FailScreen"));
    EXPECT_TRUE(Has(d["texts"], "No video right now. Try again later.")) << d["texts"];
    EXPECT_TRUE(Has(d["analytics"], "progression:fail:Continue_get:video:9")) << d["analytics"];
    EXPECT_FALSE(Has(d["analytics"], "progression:fail:ContinueGet_page:life_video:9"));
    // The player can still restart.
    Run("click RestartButton\nwait 0.5");
    EXPECT_EQ(Dump()["state"], "Gaming");
}

TEST_F(ScreensTest, AWonLevelStaysWonWhileALostOneReplaysAtOnce) {
    EndLevel(4, kWin);
    Run("frames 10\nclick ResetButton\nwait 2");
    json d = Dump();
    EXPECT_TRUE(Has(d["screens"], "SuccScreen"));
    EXPECT_EQ(d["stored_level"], 5);
    EXPECT_FALSE(Has(d["log"], "info: reset game"));
    EXPECT_EQ(d["reset_count"], 0);

    EndLevel(4, kStuck);
    Run("frames 10\nclick ResetButton");
    d = Dump();
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_TRUE(Has(d["log"], "info: reset game"));
    Run("wait 2");
    d = Dump();
    EXPECT_EQ(d["screens"], json({"GameScreen"})) << "no fail screen over the new attempt";
    EXPECT_EQ(d["state"], "Gaming");
}

TEST_F(ScreensTest, TheResetCountIsReportedOnceWhenTheLevelIsWon) {
    Run("level 6");
    Load(kStuck);
    Run("click ResetButton\nclick ResetButton");
    EXPECT_EQ(Dump()["reset_count"], 2);
    Run("tap 0 3\nidle\nwait 1\nclick RestartButton\nwait 0.5"); // a lost try counts nothing
    EXPECT_EQ(Dump()["reset_count"], 2);
    Load(kWin);
    Run("tap 0 3\nidle\nwait 1");
    json d = Dump();
    EXPECT_EQ(Count(d["analytics"], "progression:complete:continuePage2:"), 1);
    EXPECT_TRUE(Has(d["analytics"], "progression:complete:continuePage2:2:6")) << d["analytics"];
    EXPECT_EQ(d["reset_count"], 0);
}

TEST_F(ScreensTest, PauseFreezesTheRoutinesAndTheBoardUntilTapped) {
    // A push under way stops where it is.
    Run("level 5");
    Load(kStuck);
    Run("tap 0 3\nclick PauseButton\nframes 1");
    json before = Dump();
    EXPECT_EQ(before["time_scale"], 0.0);
    EXPECT_TRUE(Has(before["screens"], "PausedScreen"));
    Run("wait 3");
    json d = Dump();
    EXPECT_EQ(d["blocks"][0]["world"], before["blocks"][0]["world"]);
    EXPECT_EQ(d["state"], "Gaming");
    // Pausing twice shows one screen; a tap anywhere closes it.
    UIManager::Instance()->ShowPausedScreen();
    Run("frames 1");
    EXPECT_EQ(Count(Dump()["screens"], "PausedScreen"), 1);
    Run("tap-screen 0.5 0.5\nframes 1");
    d = Dump();
    EXPECT_EQ(d["time_scale"], 1.0);
    EXPECT_FALSE(Has(d["screens"], "PausedScreen"));

    // The success routine waits while paused, and goes on from where it stood.
    EndLevel(5, kWin);
    Run("frames 30\nclick PauseButton\nwait 3");
    d = Dump();
    EXPECT_EQ(d["stored_level"], 5);
    EXPECT_FALSE(Has(d["screens"], "SuccScreen"));
    Run("tap-screen 0.5 0.5\nwait 0.7"); // about 0.53 s of the routine had passed before the pause
    EXPECT_FALSE(Has(Dump()["screens"], "SuccScreen"));
    Run("wait 0.15");
    EXPECT_TRUE(Has(Dump()["screens"], "SuccScreen"));
}

TEST_F(ScreensTest, EveryUiButtonClicksSoftlyAndTheBoardsButtonsDoNot) {
    auto clicks = [](const json& sounds) { return std::count(sounds.begin(), sounds.end(), "ui_click"); };
    Run("level 5");
    Load(kWin);
    Dump(); // what the start played
    Run("click SettingButton\nwait 0.5\nclick SoundButton\nclick SettingButton\nwait 0.5");
    json d = Dump();
    EXPECT_EQ(clicks(d["sounds"]), 3) << d["sounds"];
    EXPECT_GT(engine::AudioListener::Volume(), 0.f) << "the switch that turned sound on";
    Run("click SkinButton\nframes 2\nclick CloseButton\nframes 2\nclick PauseButton\nframes 1");
    EXPECT_EQ(clicks(Dump()["sounds"]), 3);
    Run("click PausedScreen\nframes 1\ntap 0 3\nidle");
    EXPECT_EQ(clicks(Dump()["sounds"]), 0)
        << "a board button has its own sounds, the pause screen is no button";
    Run("wait 3\nclick NextButton\nframes 2"); // a result screen's button too
    EXPECT_EQ(clicks(Dump()["sounds"]), 1);
}

TEST_F(ScreensTest, EachRewardScreenRequestOpensANewCopy) {
    // Unlike the result and pause screens, the skin and coin reward screens are not kept to one:
    // each request opens a screen, and the skin reward's is the screen handed back.
    UIManager* ui = UIManager::Instance();
    SkinReward* first = ui->ShowSkinReward();
    SkinReward* second = ui->ShowSkinReward();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(SkinReward::Instance(), second);
    ui->ShowCoinReward();
    ui->ShowCoinReward();
    Run("frames 1");
    json screens = Dump()["screens"];
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "SkinReward"), 2) << screens;
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "CoinReward"), 2) << screens;
}

TEST_F(ScreensTest, LosingFocusInPlayPausesUntilTheScreenIsTapped) {
    Run("level 5\nfocus lost");
    EXPECT_TRUE(Has(Dump()["screens"], "PausedScreen"));
    Run("focus back\nframes 2");
    json d = Dump();
    EXPECT_TRUE(Has(d["screens"], "PausedScreen"));
    EXPECT_EQ(d["time_scale"], 0.0);
    Run("click PausedScreen\nframes 1");
    EXPECT_EQ(Dump()["time_scale"], 1.0);
    // On a result screen there is nothing to pause.
    EndLevel(5, kStuck);
    Run("wait 1\nfocus lost");
    EXPECT_FALSE(Has(Dump()["screens"], "PausedScreen"));
}

TEST_F(ScreensTest, TheSettingsSwitchesStoreTheirStateAndSetTheVolume) {
    // A first launch: sound off, so the master volume is 0 from the first frame.
    EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
    Run("click SoundButton");
    EXPECT_TRUE(Has(Dump()["log"], "info: click: SoundButton is not shown")); // the panel is closed
    Run("click SettingButton\nclick SettingButton\nwait 0.4");
    EXPECT_TRUE(Has(Dump()["screens"], "SettingMenu")) << "the second click came while the panel opened";
    struct Case {
        const char* Button;
        const char* Key;
        int First, Second;
        float Volume;
    };
    for (const Case& c : {Case{"SoundButton", "SoundEnable", 1, 0, 0.f},
                          Case{"VibratorButton", "VibratorEnable", 0, 1, 0.f}}) {
        Run(std::string("click ") + c.Button);
        EXPECT_EQ(Dump()["store"][c.Key], c.First) << c.Button;
        if (std::string(c.Button) == "SoundButton") {
            EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
        }
        Run(std::string("click ") + c.Button);
        EXPECT_EQ(Dump()["store"][c.Key], c.Second) << c.Button;
        EXPECT_EQ(engine::AudioListener::Volume(), c.Volume) << c.Button;
    }
    Run("click SoundButton\nrestart\nframes 1");
    EXPECT_EQ(engine::AudioListener::Volume(), 1.f) << "the stored switch holds after a restart";
    Run("click SettingButton\nwait 0.4\nclick SettingButton\nwait 0.4");
    EXPECT_FALSE(Has(Dump()["screens"], "SettingMenu"));
}

TEST_F(ScreensTest, TheHandFollowsTheHintsAndHidesAfterTheLast) {
    json layout =
        Layout({Button({0, 1, 1}, {Pusher({0, 1, 1}, E)}), Button({6, 1, 5}, {Pusher({6, 1, 5}, W)})},
               {{3, 1, 3}}, {{1, {3, 0, 6}}});
    layout["HintData"] = json::array({{0, 1, 1}, {6, 1, 5}, {0, 1, 1}});
    Run("level 2");
    Load(layout);
    struct Step {
        const char* Tap;
        json Target;
    };
    EXPECT_EQ(Dump()["guide"], json({{"shown", true}, {"target", {0, 1, 1}}}));
    for (const Step& s :
         {Step{"tap 6 5", {0, 1, 1}}, Step{"tap 0 1", {6, 1, 5}}, Step{"tap 6 5", {0, 1, 1}}}) {
        Run(std::string(s.Tap) + "\nidle");
        EXPECT_EQ(Dump()["guide"], json({{"shown", true}, {"target", s.Target}})) << s.Tap;
    }
    Run("tap 0 1\nidle");
    EXPECT_EQ(Dump()["guide"], json({{"shown", false}, {"target", nullptr}}));
    // A reset shows it again at the first hint; from level 4 on it stays hidden.
    Run("click ResetButton");
    EXPECT_EQ(Dump()["guide"], json({{"shown", true}, {"target", {0, 1, 1}}}));
    Run("level 4");
    EXPECT_EQ(Dump()["guide"]["shown"], false);
}

TEST_F(ScreensTest, HudWidgetsShowCoinsProgressAndTheLevel) {
    Run("level 12");
    json d = Dump();
    for (const char* text : {"LEVEL 12", "12", "13"})
        EXPECT_TRUE(Has(d["texts"], text)) << text;
    GameScreen* hud = UIManager::Instance()->GameScreen.Get();
    // The coin label: 160 wide up to one digit, 20 more per digit.
    CoinUI* coins = UIManager::Instance()->CoinUi.Get();
    for (auto [value, width] : {std::pair{0, 160.f}, {12345, 240.f}}) {
        Game::User().Coins.SetValue(value);
        EXPECT_EQ(coins->CoinNum->Text(), std::to_string(value));
        EXPECT_EQ(coins->CoinNum->GetRectTransform()->SizeDelta().x, width);
    }
    // The bar's fill inside its range, the progress clamped.
    ProgressUI* progress = hud->Progress.Get();
    progress->ProgressBarRange = {0.1f, 0.9f};
    for (auto [p, fill] : {std::pair{0.5f, 0.5f}, {2.f, 0.9f}, {-1.f, 0.1f}}) {
        progress->SetProgresss(p);
        EXPECT_NEAR(progress->ProgressBar->FillAmount(), fill, 1e-6) << p;
    }
    GamePlay::Instance()->SetProgress(0.999f);
    progress->RefreshResultUI(false);
    EXPECT_EQ(progress->CompletedText->Text(), "99% completed");
    progress->RefreshResultUI(true);
    EXPECT_EQ(progress->CleardText->Text(), "Level 12 cleared!");
}

TEST_F(ScreensTest, ClickingWhatIsNotShownIsLoggedAndTheScriptGoesOn) {
    Run("click NextButton\nclick Nothing/Here");
    json d = Dump();
    EXPECT_TRUE(Has(d["log"], "info: click: NextButton is not shown"));
    EXPECT_TRUE(Has(d["log"], "info: click: Nothing/Here is not shown"));
    // A path ending finds the element; the skin button opens the shop and reports.
    Run("click Bottom/SkinButton\nframes 1");
    d = Dump();
    EXPECT_TRUE(Has(d["screens"], "ShopScreen"));
    EXPECT_TRUE(Has(d["analytics"], "design:homepage:shop"));
    EXPECT_TRUE(Has(d["ui"], "CloseButton"));
    EXPECT_TRUE(Has(d["ui"], "NextPageButton"));
    EXPECT_FALSE(Has(d["ui"], "Buy100Button")) << "no coins for it";
    EXPECT_FALSE(Has(d["ui"], "ResetButton")) << "nothing behind the panel is reachable";
    EXPECT_FALSE(Has(d["ui"], "PauseButton"));
    Run("click CloseButton");
    EXPECT_FALSE(Has(Dump()["screens"], "ShopScreen"));
}

TEST_F(ScreensTest, TheHallShowsTheMainScreenWhoseTouchStartsPlay) {
    UIManager* ui = UIManager::Instance();
    MainScreen* main = ui->MainScreen.Get();
    ui->ShowHallUI();
    Run("frames 1");
    EXPECT_EQ(Dump()["screens"], json({"MainScreen"}));
    // Two quick clicks open its panel once; hiding and showing the screen closes it.
    Run("click MainScreen/Safe/SettingButton\nclick MainScreen/Safe/SettingButton\nwait 0.4");
    EXPECT_TRUE(main->IsSettingOpen());
    main->GetGameObject()->SetActive(false);
    main->GetGameObject()->SetActive(true);
    EXPECT_FALSE(main->IsSettingOpen());
    Run("tap-screen 0.5 0.7");
    json d = Dump();
    EXPECT_EQ(d["screens"], json({"GameScreen"}));
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_FALSE(main->NeedClickToStart);
}

TEST_F(ScreensTest, TheTutorialOverlayPassesTouchesToTheBoardAndCleansUp) {
    Run("level 5");
    Load(kWin);
    UIManager::Instance()->ShowGuideScreen();
    Run("frames 1");
    GuideScreen* overlay = GuideScreen::Instance();
    ASSERT_NE(overlay, nullptr);
    engine::Ref<engine::GameObject> content = overlay->Guide;
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->GetTransform()->Find("Step1")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(content->GetTransform()->Find("Step2")->GetGameObject()->ActiveSelf());
    // Its second step comes 0.2 s of game time after it is asked for; its touch catcher switches.
    overlay->StartRoutine(overlay->FinishStep1());
    Run("frames 10");
    EXPECT_TRUE(content->GetTransform()->Find("Step1")->GetGameObject()->ActiveSelf());
    Run("frames 4");
    EXPECT_FALSE(content->GetTransform()->Find("Step1")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(content->GetTransform()->Find("Step2")->GetGameObject()->ActiveSelf());
    overlay->SetInControl(false);
    EXPECT_FALSE(overlay->GetComponent<engine::Image>()->Enabled());
    overlay->SetInControl(true);
    // A touch goes on to the board and hides the current step's finger: the step counter stays
    // at its start, since the second step's routine only switches the pictures.
    Run("tap 0 3\nframes 1");
    EXPECT_FALSE(content->GetTransform()->Find("Step1/finger")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(content->GetTransform()->Find("Step2/finger")->GetGameObject()->ActiveSelf());
    Run("idle");
    EXPECT_EQ(Dump()["state"], "Result") << "the press went through to the board";
    // The level's end clears the pop-up layer, the overlay's content with it.
    EXPECT_EQ(GuideScreen::Instance(), nullptr);
    EXPECT_FALSE(content);
}

TEST_F(ScreensTest, TheTutorialHandsTipLandsOnTheButtonItNamesOnEveryStep) {
    // Level 3's own layout: the first step names the ">" button, the second the "^" one.
    Run("level 3");
    GameScreen* hud = UIManager::Instance()->GameScreen.Get();
    engine::Camera* camera = GamePlay::Instance()->GameCamera.Get();
    auto tipOnCell = [&](engine::Vector3 cell) {
        auto* hand = static_cast<engine::RectTransform*>(hud->Guide->GetTransform());
        engine::Rect r = engine::Canvas::RootOf(hand)->ScreenRectOf(hand);
        const engine::Vector2 tip{r.x + r.width * hand->Pivot().x, r.y + r.height * hand->Pivot().y};
        // The cap's top face on screen: half a cell each way around its middle.
        const engine::Vector3 mid = camera->WorldToScreenPoint(cell + engine::Vector3{0, 0.5f, 0});
        const engine::Vector3 east = camera->WorldToScreenPoint(cell + engine::Vector3{0.5f, 0.5f, 0});
        const engine::Vector3 north = camera->WorldToScreenPoint(cell + engine::Vector3{0, 0.5f, 0.5f});
        return std::abs(tip.x - mid.x) < east.x - mid.x && std::abs(tip.y - mid.y) < north.y - mid.y;
    };
    ASSERT_EQ(Dump()["guide"]["target"], json({2, 1, 3}));
    EXPECT_TRUE(tipOnCell({2, 1, 3}));
    Run("tap 2 3\nidle");
    ASSERT_EQ(Dump()["guide"]["target"], json({4, 1, 2}));
    EXPECT_TRUE(tipOnCell({4, 1, 2})) << "on the button, not on the empty cell beside it";
}

TEST_F(ScreensTest, TheHudBandsKeepInsideTheSafeArea) {
    engine::DeviceInfo info = engine::Device::Info();
    const engine::DeviceInfo plain = info;
    info.SafeInsets = {0, 90, 0, 60}; // a notch above, a home bar below (screen pixels)
    engine::Device::SetInfo(info);
    Run("frames 1");
    engine::Rect pause =
        app::FindShown("PauseButton")->GetGameObject()->GetComponent<engine::Image>()->ScreenRect();
    engine::Rect reset =
        app::FindShown("ResetButton")->GetGameObject()->GetComponent<engine::Image>()->ScreenRect();
    engine::Device::SetInfo(plain);
    EXPECT_LE(pause.y + pause.height, 1280.f - 90.f);
    EXPECT_GE(reset.y, 60.f);
    EXPECT_GT(pause.y + pause.height, 1280.f - 90.f - 80.f) << "still near the top";
}

TEST_F(ScreensTest, TheResetPlaysTheRetryClipAndTheCoinLabelLetsGoWhenDestroyed) {
    Run("level 5\nclick ResetButton");
    EXPECT_TRUE(HudAnim()->IsInState("Retry", 2));
    CoinUI* coins = UIManager::Instance()->CoinUi.Get();
    size_t listeners = Game::User().Coins.onChanged.Count();
    engine::Destroy(coins->GetGameObject());
    Run("frames 1");
    EXPECT_EQ(Game::User().Coins.onChanged.Count(), listeners - 1);
    Game::User().Coins.SetValue(7); // reaches nobody, and nothing breaks
    Run("frames 1");
}

} // namespace
} // namespace bp::testing
