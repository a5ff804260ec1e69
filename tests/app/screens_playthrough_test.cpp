// Levels 1 to 6 played as a player would, from a first launch: the solver's taps on the board and
// clicks on the screens. The tutorial hand leads on the first three levels and points at the
// level's first hint; a reset starts a level over; each won level shows its own number and leads
// on to the next.
#include "SimFixture.h"
#include "engine/resources/Resources.h"
#include "game/board/LevelManager.h"
#include "rules/Board.h"
#include "tools/solver/Solver.h"

#include <algorithm>

namespace bp::testing {
namespace {

TEST_F(SimTest, LevelsOneToSixPlayThroughTheScreens) {
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        json d = Dump();
        ASSERT_EQ(d["level"], level);
        ASSERT_EQ(d["state"], "Gaming");
        EXPECT_TRUE(Has(d["texts"], "LEVEL " + std::to_string(level)));
        const std::string text = engine::Resources::LoadText(LevelManager::LayoutPath(level))->Text;
        json layout = json::parse(text);
        EXPECT_EQ(d["guide"]["shown"], level <= 3);
        if (level <= 3) {
            EXPECT_EQ(d["guide"]["target"], layout["HintData"][0]);
        }

        tools::Board board(tools::ParseLayout(text));
        tools::SolveResult solution = tools::Solve(board);
        ASSERT_TRUE(solution.Solvable);
        if (level == 2) {
            // One press, then the HUD's reset: the level starts over, the hand at its first hint.
            auto first = board.ButtonPos(solution.Solution.front());
            Run("tap " + std::to_string(first.X) + " " + std::to_string(first.Z) +
                "\nidle\nclick ResetButton");
            d = Dump();
            EXPECT_EQ(d["state"], "Gaming");
            EXPECT_EQ(d["reset_count"], 1);
            EXPECT_EQ(d["guide"]["target"], layout["HintData"][0]) << "the hand starts over";
        }
        for (int b : solution.Solution) {
            auto cell = board.ButtonPos(b);
            Run("tap " + std::to_string(cell.X) + " " + std::to_string(cell.Z) + "\nidle");
        }
        Run("wait 0.2");
        d = Dump();
        ASSERT_TRUE(Has(d["screens"], "SuccScreen")) << d["screens"];
        EXPECT_TRUE(Has(d["texts"], "Level " + std::to_string(level) + " Passed!")) << d["texts"];
        EXPECT_EQ(d["stored_level"], level + 1);
        Run("click NextButton\nframes 3");
        // From level 3 on an interstitial may come first (more than 25 s since the last): the
        // player closes it once it can be closed.
        if (Dump()["ads"]["shown"].is_object()) {
            EXPECT_GE(level, 3);
            Run("wait 2.1\nad close\nframes 3");
        }
        // A reward may be offered on the way: the player goes on without it.
        const json reward = Dump()["reward"];
        if (reward == "SkinReward") Run("wait 2.1\nclick BtnCancel\nframes 1");
        if (reward == "CoinReward" || reward == "ParkingScreen") Run("click ContinueButton\nframes 1");
    }
}

} // namespace
} // namespace bp::testing
