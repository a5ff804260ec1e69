// The hint from any position, through the real scene: the board's position at rest goes to the
// solver the app hands in, and the answer names the next button of a shortest win, or that the
// level can no longer be won. `blockpark solve --from` answers the same from a dump.

#include "FakeAds.h"
#include "SimFixture.h"
#include "ads/Ads.h"
#include "app/art/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Guide.h"
#include "game/flow/HintProvider.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"
#include "support/CommandRun.h"
#include "tools/ToolCommands.h"

namespace bp::testing {
namespace {

struct HintTest : SimTest {
    HintAnswer Ask() { return AskSolver(); }
};

TEST_F(HintTest, NamesTheNextButtonOfAShortestWinFromWhereThePlayerIs) {
    struct Case {
        const char* name;
        std::string taps; // played before asking
        HintAnswer::Kind expected;
        Vector3Int button;
    };
    const std::vector<Case> cases = {
        {"from the start", "", HintAnswer::Button, {1, 1, 3}},
        {"after the first right tap", "tap 1 3\nidle", HintAnswer::Button, {3, 1, 2}},
        {"after the losing tap", "tap 3 2\nidle", HintAnswer::NoWay, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(RowLevel());
        Run(c.taps);
        HintAnswer answer = Ask();
        EXPECT_EQ(answer.Answer, c.expected);
        if (c.expected == HintAnswer::Button) {
            EXPECT_EQ(answer.ButtonPosition, c.button);
        }
    }
}

TEST_F(HintTest, CountsTheBlocksStillWaitingInEachWayOfADispenser) {
    // (3, 3) dispenses one block east and one west, into the holes on either side; (0, 0) holds
    // nothing.
    json dispenser = Button({3, 1, 3}, json::array(), {E, W}, 1);
    Load(Layout({dispenser, Button({0, 1, 0}, json::array())}, json::array(),
                {{1, {4, 0, 3}}, {1, {2, 0, 3}}}));
    std::optional<RestingBoard> p = HintProvider::Capture(*GamePlay::CurrentStage());
    ASSERT_TRUE(p.has_value());
    ASSERT_EQ(p->WaitingWays.size(), 2u);
    EXPECT_EQ(p->WaitingWays[0], (std::vector<int>{1, 3}));
    EXPECT_TRUE(p->WaitingWays[1].empty());
    HintAnswer answer = Ask();
    EXPECT_EQ(answer.Answer, HintAnswer::Button);
    EXPECT_EQ(answer.ButtonPosition, Vector3Int(3, 1, 3));
}

TEST_F(HintTest, WaitsForTheBoardToRest) {
    Load(RowLevel());
    Run("tap 1 3");
    HintProvider hints;
    EXPECT_FALSE(hints.Request(*GamePlay::CurrentStage())); // the row is still moving
    Run("idle");
    EXPECT_TRUE(hints.Request(*GamePlay::CurrentStage()));
    EXPECT_FALSE(hints.Request(*GamePlay::CurrentStage())); // one search at a time
    EXPECT_TRUE(hints.Wait().has_value());
    EXPECT_FALSE(hints.Poll().has_value()); // the answer is given once
}

TEST_F(HintTest, SolveFromADumpGivesTheGamesAnswer) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    const json level = RowLevel();
    Load(level);
    Run("tap 1 3\nidle");
    const auto dir = std::filesystem::temp_directory_path();
    const auto layoutPath = dir / ("bp_hint_layout_" + std::to_string(::getpid()) + ".json");
    const auto dumpPath = dir / ("bp_hint_dump_" + std::to_string(::getpid()) + ".json");
    std::ofstream(layoutPath) << level.dump();
    std::ofstream(dumpPath) << Dump().dump() << "\n";
    files.push_back(layoutPath);
    files.push_back(dumpPath);
    std::string a = layoutPath.string(), d = dumpPath.string();
    char solve[] = "solve", from[] = "--from";
    char* argv[] = {solve, a.data(), from, d.data()};
    ::testing::internal::CaptureStdout();
    int status = tools::SolveMain(4, argv);
    json out = json::parse(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out["answer"], "button");
    EXPECT_EQ(out["button"], json({3, 2}));
    EXPECT_EQ(out["presses"], 1);
}

// The HUD's hint button, with a fake ad network whose video the test makes ready or not.
class HudHintTest : public FakeAdsFirst, public SimTest {
protected:
    GameScreen& Hud() { return *UIManager::Instance()->GameScreen.Get(); }
    Guide& Hand() { return *Hud().Guide.Get(); }
    bool Shown(const char* name) {
        json ui = Dump()["ui"];
        return std::find(ui.begin(), ui.end(), name) != ui.end();
    }
    // The design events sent since the last dump.
    std::vector<std::string> DesignEvents() {
        std::vector<std::string> ids;
        const json d = Dump(); // kept: a range over a member of a temporary would dangle
        for (const auto& e : d["events"])
            if (e["kind"] == "design") ids.push_back(e["texts"][0]);
        return ids;
    }
    // Presses the hint and lets its search end: the hand moves on the frame after.
    void AskForHint() {
        Run("click HintButton\nframes 1");
        Hud().Hints().WaitReady();
        Run("frames 1");
    }
};

TEST_F(HudHintTest, OffersTheHintFromLevelFour) {
    for (auto [level, shown] : {std::pair{3, false}, {4, true}, {9, true}}) {
        Run("level " + std::to_string(level) + "\nframes 2");
        EXPECT_EQ(Shown("HintButton"), shown) << "level " << level;
    }
}

TEST_F(HudHintTest, WithoutAVideoTheHintIsFreeAndTheHandPointsAtTheNextButton) {
    Run("level 5");
    Load(RowLevel());
    AskForHint();
    EXPECT_EQ(FakeVideoNetwork::Shows, 0);
    EXPECT_TRUE(Hand().GetGameObject()->ActiveSelf());
    ASSERT_EQ(Hand().Pending().size(), 1u);
    EXPECT_EQ(Hand().Pending().front(), Vector3Int(1, 1, 3));
    EXPECT_FALSE(Hud().NoWayNote->ActiveSelf());
    Run("tap 1 3\nframes 1"); // the player moves on: the hand goes
    EXPECT_FALSE(Hand().GetGameObject()->ActiveSelf());
    Run("idle");
    AskForHint();
    EXPECT_EQ(Hand().Pending().front(), Vector3Int(3, 1, 2));
}

TEST_F(HudHintTest, ALostPositionSaysSoAndPointsAtTheReset) {
    Run("level 5");
    Load(RowLevel());
    Run("tap 3 2\nidle");
    AskForHint();
    EXPECT_TRUE(Hud().NoWayNote->ActiveSelf());
    EXPECT_TRUE(Hand().GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Hand().Pending().empty()); // not at a board button
    Run("click ResetButton\nframes 1");
    EXPECT_FALSE(Hud().NoWayNote->ActiveSelf());
    EXPECT_FALSE(Hand().GetGameObject()->ActiveSelf());
}

TEST_F(HudHintTest, EveryHintShownIsReportedForItsLevelTheNextButtonAndTheNoWayAlike) {
    Run("level 5");
    Load(RowLevel());
    DesignEvents();
    AskForHint();
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"hint:5"});
    Run("tap 3 2\nidle");
    AskForHint();
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"hint:5"});
}

TEST_F(HudHintTest, WithAdvertisingOnAndAVideoReadyTheHintComesAfterTheVideo) {
    struct Case {
        FakeVideoNetwork::Outcome Outcome;
        bool Hint;
        std::vector<std::string> Events; // the video shown (and watched), then the hint
    };
    for (const Case& c :
         {Case{FakeVideoNetwork::Outcome::Rewarded, true, {"ad:rewarded:admob:SkipReward:watched", "hint:5"}},
          Case{FakeVideoNetwork::Outcome::ClosedEarly, false, {"ad:rewarded:admob:SkipReward"}}}) {
        FakeVideoNetwork::Ready = true;
        FakeVideoNetwork::Next = c.Outcome;
        FakeVideoNetwork::Shows = 0;
        Run("level 5");
        Load(RowLevel());
        DesignEvents();
        AskForHint();
        Run("frames 2"); // the scheduler reports a frame after the video
        Hud().Hints().WaitReady();
        Run("frames 1");
        EXPECT_EQ(FakeVideoNetwork::Shows, 1);
        EXPECT_EQ(Hand().GetGameObject()->ActiveSelf(), c.Hint);
        std::vector<std::string> events = DesignEvents();
        std::erase_if(events, [](const std::string& id) { return id.starts_with("ad:banner"); });
        EXPECT_EQ(events, c.Events);
        // A watched hint video counts as the level's rewarded video: no interstitial on it.
        EXPECT_EQ(Ads::Instance()->LastRewardVideoLevel, c.Hint ? 5 : 0);
        Ads::Instance()->LastRewardVideoLevel = 0;
    }
}

TEST_F(HudHintTest, NoWayToWinIsSaidAtOnceAndCostsNoVideo) {
    FakeVideoNetwork::Ready = true;
    Run("level 5");
    Load(RowLevel());
    Run("tap 3 2\nidle");
    AskForHint();
    EXPECT_EQ(FakeVideoNetwork::Shows, 0) << "the search came first and found nothing to sell";
    EXPECT_TRUE(Hud().NoWayNote->ActiveSelf());
    EXPECT_TRUE(Hand().GetGameObject()->ActiveSelf());
    EXPECT_EQ(Ads::Instance()->LastRewardVideoLevel, 0);
}

// With the real ad networks' stand-ins, so the banner shows.
TEST_F(SimTest, TheNoWayNoteReadsOnItsBackingAndTheHandOnTheResetKeepsOffItAndTheBanner) {
    Run("ads fill all 1\nlevel 5\nwait 4");
    Load(RowLevel());
    Run("frames 2\ntap 3 2\nidle\nclick HintButton\nframes 1");
    GameScreen& hud = *UIManager::Instance()->GameScreen.Get();
    hud.Hints().WaitReady();
    Run("frames 1");
    Guide& guide = *hud.Guide.Get();
    ASSERT_TRUE(hud.NoWayNote->ActiveSelf());
    ASSERT_TRUE(guide.GetGameObject()->ActiveSelf());
    auto onScreen = [](const engine::Transform* t) { return engine::Canvas::RootOf(t)->ScreenRectOf(t); };
    auto meet = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto inside = [](const engine::Rect& in, const engine::Rect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width &&
               in.y + in.height <= out.y + out.height;
    };
    // The words lie on an all but opaque backing of their own, dark on light, over the board.
    const engine::Label* text = hud.NoWayNote->GetComponentInChildren<engine::Label>();
    const engine::Image* backing = hud.NoWayNote->GetComponent<engine::Image>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->PlainText(), GameScreen::kNoWayText);
    ASSERT_TRUE(backing) << "the note's words lie on the board itself";
    const engine::Rect note = onScreen(backing->GetTransform());
    EXPECT_TRUE(inside(onScreen(text->GetTransform()), note));
    EXPECT_GE(backing->GetColor().a, 0.9f);
    EXPECT_GE(app::ContrastRatio(text->GetColor(), backing->GetColor()), 4.5f);
    // The hand that points at the reset covers neither the note nor the ad banner.
    const engine::Rect hand = onScreen(guide.GetTransform());
    EXPECT_FALSE(meet(hand, note));
    const engine::GameObject* ads = hud.GetGameObject()->GetScene()->Find("AdCanvas");
    const engine::Transform* banner = ads ? ads->GetTransform()->Find("Banner") : nullptr;
    ASSERT_TRUE(banner && banner->GetGameObject()->ActiveInHierarchy()) << "a banner is shown";
    EXPECT_FALSE(meet(hand, onScreen(banner)));
    EXPECT_TRUE(meet(hand, onScreen(hud.ResetButton->GetTransform()))) << "the hand is on the reset";
}

} // namespace
} // namespace bp::testing
