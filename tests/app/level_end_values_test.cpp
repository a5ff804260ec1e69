// The values a level's end works out: the best score and the new-record flag, the table lookups
// offset by the remotely configured start levels, the score's haptic throttle, and the success
// screen's score block.
#include "SimFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "framework/haptics/Vibrator.h"
#include "game/board/LevelManager.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "game/ui/GameScreen.h"
#include "game/ui/SuccScreen.h"
#include "game/ui/UIManager.h"
#include "sdk/analytics/AnalyticsSdk.h"

namespace bp::testing {
namespace {

// The press at (0, 3) pushes the block from x 1 to x 2, over the hole one layer below, so a single
// tap wins the level.
const json kWin = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}});

class LevelEndValues : public SimTest {
protected:
    // Remote values are delivered through a static call, so the analytics state is reset on both
    // sides of a test to keep one test's start levels out of the next.
    LevelEndValues() { sdk::AnalyticsSdk::Reset(); }
    ~LevelEndValues() override { sdk::AnalyticsSdk::Reset(); }
};

TEST_F(LevelEndValues, ABestScoreIsBeatenOnlyByAGreaterScore) {
    struct Case {
        int Stored, Score;
        bool Record;
        int Best;
        const char* BestText;
    };
    // A tie is no record, and neither is 0 against an empty best of 0. The record case leaves
    // BestText empty because that label is hidden then and its text is not compared.
    for (const Case& c : {Case{0, 0, false, 0, "Best Recod: 0"}, Case{0, 5, true, 5, ""},
                          Case{7, 5, false, 7, "Best Recod: 7"}, Case{5, 5, false, 5, "Best Recod: 5"}}) {
        // Each case writes its own best score and restarts, since the case before may have raised
        // it: 0 against 5 leaves 5 stored.
        Run("store-int BestScore " + std::to_string(c.Stored) + "\nrestart\nframes 1");
        Load(kWin);
        // The score has to be in place before the winning tap, because the level's end compares it
        // with the stored best.
        GamePlay::Instance()->SetScore(c.Score);
        Run("tap 0 3\nidle\nwait 0.5");
        json d = Dump();
        EXPECT_EQ(d["is_new_record"], c.Record) << c.Stored << " vs " << c.Score;
        EXPECT_EQ(d["best_score"], c.Best);
        EXPECT_EQ(d["store"]["BestScore"], c.Best);
        SuccScreen* screen = SuccScreen::Instance();
        ASSERT_NE(screen, nullptr);
        screen->RefreshScore();
        EXPECT_EQ(screen->ScoreText->Text(), std::to_string(c.Score));
        EXPECT_EQ(screen->NewRecord->ActiveSelf(), c.Record);
        EXPECT_EQ(screen->BestScoreText->GetGameObject()->ActiveSelf(), !c.Record);
        if (!c.Record) {
            EXPECT_EQ(screen->BestScoreText->Text(), c.BestText);
        }
    }
}

TEST_F(LevelEndValues, TableLookupsCountRowsFromTheConfiguredStartLevel) {
    sdk::AnalyticsSdk::DeliverRemoteValues({{"d_rw_lv", "5"}, {"parking_lv", "5"}});
    // The expected values are read from the table itself, so editing its rows does not break the
    // test.
    const StageInfo first = Game::LevelManager().GetStageInfo(1),
                    third = Game::LevelManager().GetStageInfo(3);
    struct Case {
        int Level;
        int Point;
        bool Double;
    };
    // With both start levels at 5, level L reads row L - 5 + 1: level 5 takes row 1 and level 7
    // row 3. Level 4 lies before the start and gets 0 points and no double reward.
    for (const Case& c : {Case{4, 0, false}, Case{5, first.Point, first.DoubleReward},
                          Case{7, third.Point, third.DoubleReward}}) {
        Run("level " + std::to_string(c.Level));
        EXPECT_EQ(GamePlay::Instance()->GetLevelPoint(), c.Point) << c.Level;
        EXPECT_EQ(GamePlay::Instance()->HasDoubleReward(), c.Double) << c.Level;
    }
}

TEST_F(LevelEndValues, ScoreTicksComeAtMostOnceInAFiftiethOfASecond) {
    GameScreen* hud = UIManager::Instance()->GameScreen.Get();
    // The counter is static and may already hold earlier ticks, so only differences from here are
    // compared.
    int before = Vibrator::LightCount();
    hud->OnScoreChanged();
    hud->OnScoreChanged();
    EXPECT_EQ(Vibrator::LightCount(), before + 1);
    Run("frames 2"); // 0.033 s
    hud->OnScoreChanged();
    EXPECT_EQ(Vibrator::LightCount(), before + 1);
    // Four frames, about 0.067 s, after the counted tick the next one passes. The call refused
    // halfway did not restart the wait.
    Run("frames 2");
    hud->OnScoreChanged();
    EXPECT_EQ(Vibrator::LightCount(), before + 2);
    // Switched off and on, the HUD ticks again at once: the throttle does not outlive it.
    hud->OnScoreChanged();
    hud->GetGameObject()->SetActive(false);
    hud->GetGameObject()->SetActive(true);
    hud->OnScoreChanged();
    // Only the call after the switch adds a tick. The one before it comes in the same frame as the
    // last counted tick and is swallowed, hence 3 and not 4.
    EXPECT_EQ(Vibrator::LightCount(), before + 3);
}

} // namespace
} // namespace bp::testing
