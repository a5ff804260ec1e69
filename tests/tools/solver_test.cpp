// The solver's searches on small hand-made boards: the shortest order, proofs that no win is left,
// belts that never rest, and agreement across frame rates.

#include "rules/BoardFixtures.h"
#include "tools/solver/Solver.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace bp::tools {
namespace {

using namespace rules::fixtures;

Layout Row(std::vector<PushableData> blocks, int length = 1) {
    Layout l;
    l.ButtonData = {Button(0, 3, {{E, length}})};
    l.PushablesData = std::move(blocks);
    return l;
}

Layout WithBelt(Layout l, int x, int z, int dir) {
    l.BeltData.push_back({dir, {x, 0, z}});
    return l;
}

TEST(Solve, FindsTheShortestOrderAndAvoidsTheTrap) {
    // Tapping the North button first drops the front block into the far hole and strands the other.
    Layout l;
    l.ButtonData = {Button(3, 2, {{N, 1}}), Button(1, 3, {{E, 1}})};
    l.PushablesData = {Block(2, 3), Block(3, 3)};
    l.ConsumerData = {{1, {4, 0, 3}}, {1, {3, 0, 4}}};
    Board board(l);
    SolveResult r = Solve(board);
    ASSERT_TRUE(r.Solvable);
    EXPECT_EQ(r.Solution, (std::vector<int>{1, 0}));
    EXPECT_TRUE(r.Reason.empty());
    EXPECT_EQ(Replay(board, {0, 1, 0}), Outcome::Failed);
}

TEST(Solve, ProvesUnsolvableAndReportsBeltsThatNeverRest) {
    Layout stuck;
    stuck.ButtonData = {Button(1, 3, {{E, 1}})};
    stuck.PushablesData = {Block(2, 3)};
    stuck.ConsumerData = {{1, {2, 0, 5}}};
    SolveResult none = Solve(Board(stuck));
    EXPECT_FALSE(none.Solvable);
    EXPECT_TRUE(none.Reason.empty());

    // Two belts facing each other hand the block back and forth for ever.
    Layout loop = WithBelt(WithBelt(Row({Block(1, 3)}), 2, 3, E), 3, 3, W);
    loop.ConsumerData = {{1, {5, 0, 5}}};
    Board board(loop);
    State after;
    EXPECT_EQ(board.Press(board.Initial(), 0, after), Outcome::NeverRests);
    SolveResult r = Solve(board);
    EXPECT_FALSE(r.Solvable);
    EXPECT_NE(r.Reason.find("never come to rest"), std::string::npos);
}

TEST(Solve, ResultsAgreeAcrossFrameRatesOnARobustLevel) {
    Layout l;
    l.ButtonData = {Button(1, 3, {{E, 1}}), Button(3, 2, {{N, 1}})};
    l.PushablesData = {Block(2, 3)};
    l.ConsumerData = {{1, {3, 0, 4}}};
    Board board(l);
    for (int fps : {30, 60, 144}) {
        SolveOptions o;
        o.Sim.Time = Timing::Frames(fps);
        EXPECT_EQ(Solve(board, o).Solution, (std::vector<int>{0, 1})) << fps << " fps";
    }
}

} // namespace
} // namespace bp::tools
