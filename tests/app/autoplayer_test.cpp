// The autoplayer of measured runs taps the board's buttons in turn on its schedule, at points the
// game takes for those buttons; playing the whole game, it goes on through every screen.
#include "SimFixture.h"
#include "app/sim/AutoPlayer.h"
#include "app/sim/ScreenProbe.h"

#include <algorithm>
#include <set>
#include <string>

namespace bp::testing {
namespace {

TEST_F(SimTest, TheAutoPlayerTapsTheButtonsInTurnOnItsSchedule) {
    // Two buttons, each pushing its own block into its own hole: two taps on the right cells win.
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({0, 1, 6}, {Pusher({0, 1, 6}, E)})},
                {{1, 1, 3}, {1, 1, 6}}, {{1, {2, 0, 3}}, {1, {2, 0, 6}}}));
    app::AutoPlayer player;
    struct Step {
        double until; // seconds into the run
        int taps;
        std::vector<bool> full; // the holes
    };
    int frame = 0;
    for (const Step& s :
         {Step{0.45, 0, {false, false}}, Step{1.0, 1, {true, false}}, Step{1.6, 2, {true, true}}}) {
        for (; frame / 60.0 < s.until; ++frame) {
            player.Frame(frame / 60.0);
            runner.AdvanceFrames(1);
        }
        EXPECT_EQ(player.Taps(), s.taps) << "at " << s.until << " s";
        json d = Dump();
        for (size_t i = 0; i < s.full.size(); ++i)
            EXPECT_EQ(d["holes"][i]["full"], s.full[i])
                << "hole " << i << " at " << s.until << " s: " << d.dump();
    }
    Run("idle");
    EXPECT_EQ(Dump()["result"], "success");
}

// Fifteen minutes of play by itself, with coins to spend: it passes levels, goes through the
// result and reward screens, the shop and the pause screen, and no screen over the board keeps
// it longer than half a minute.
TEST_F(SimTest, TheWholeGameAutoPlayerGoesOnThroughEveryScreen) {
    Run("store-int Coins 3000\nrestart\nframes 1");
    app::AutoPlayer player(app::AutoPlayer::Reach::WholeGame, 5);
    std::set<std::string> seen;
    double overBoardSince = 0, longestOverBoard = 0;
    for (int frame = 0; frame < 900 * 60; ++frame) {
        const double t = frame / 60.0;
        player.Frame(t);
        runner.AdvanceFrames(1);
        if (frame % 30 != 0) continue; // a look every half second
        bool overBoard = false;
        for (const std::string& screen : app::ShownScreens()) {
            seen.insert(screen);
            overBoard = overBoard || (screen != "GameScreen" && screen != "SettingMenu");
        }
        if (!overBoard) overBoardSince = t;
        longestOverBoard = std::max(longestOverBoard, t - overBoardSince);
    }
    EXPECT_GE(player.LevelsStarted(), 8);
    EXPECT_GE(player.Purchases(), 1);
    EXPECT_LE(longestOverBoard, 30) << "a screen held the player";
    for (const char* screen : {"SuccScreen", "FailScreen", "PausedScreen", "ShopScreen"})
        EXPECT_TRUE(seen.count(screen)) << screen;
    EXPECT_TRUE(seen.count("SkinReward") || seen.count("CoinReward") || seen.count("ParkingScreen"));
    EXPECT_LT(Dump()["coins"], 3000) << "coins were spent";
}

} // namespace
} // namespace bp::testing
