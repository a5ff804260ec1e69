// The tools' model of the rules and the real game agree: generated layouts that the solver wins
// (and whose outcome no timing tie decides) are won by the solver's taps in the headless game, at
// 30, 60 and 144 frames per second.

#include "app/sim/GameReplay.h"
#include "rules/Board.h"
#include "tools/generator/Analysis.h"
#include "tools/generator/Generator.h"
#include "tools/solver/Solver.h"

#include <gtest/gtest.h>

namespace bp::tools {
namespace {

TEST(GameAgreement, SolutionsOfGeneratedLayoutsWinInTheGame) {
    const int kWanted = 200;
    int checked = 0, attempts = 0;
    std::vector<std::string> disagreements;
    for (uint64_t seed = 1; checked < kWanted && attempts < 20000; ++seed) {
        int band = static_cast<int>(seed % Bands().size());
        ++attempts;
        Layout layout = MakeCandidate(seed, band);
        Board board(layout);
        SolveOptions options;
        options.MaxStates = 20000;
        SolveResult result = Solve(board, options);
        if (!result.Solvable || result.Solution.empty() || !IsTieRobust(board, result.Solution)) continue;
        std::vector<std::pair<int, int>> taps;
        for (int b : result.Solution)
            taps.emplace_back(board.ButtonPos(b).X, board.ButtonPos(b).Z);
        std::string text = LayoutToJson(layout);
        for (double fps : {30.0, 60.0, 144.0}) {
            std::string verdict = app::ReplayInGame(text, taps, fps);
            if (!verdict.empty())
                disagreements.push_back("seed " + std::to_string(seed) + " band " + std::to_string(band) +
                                        " at " + std::to_string(int(fps)) + " fps: " + verdict);
        }
        ++checked;
    }
    EXPECT_EQ(checked, kWanted) << "too few solvable candidates in " << attempts << " attempts";
    EXPECT_TRUE(disagreements.empty())
        << disagreements.size() << " disagreements, first: " << disagreements.front();
}

} // namespace
} // namespace bp::tools
