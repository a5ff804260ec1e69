// The solver's model of the movement rule, on small hand-made boards: one case per rule, checked
// through single taps (Board::Press) and through the search (Solve).

#include "BoardFixtures.h"
#include "tools/solver/Solver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace bp::tools {
namespace {

using namespace fixtures;

GridPos Block(int x, int z) {
    return {x, 1, z};
}

using Cells = std::vector<std::pair<int, int>>;

Cells BlockCells(const State& s) {
    Cells cells;
    for (int i = 0; i < s.NumBlocks; ++i)
        cells.push_back({s.X[i], s.Z[i]});
    std::sort(cells.begin(), cells.end());
    return cells;
}

struct TapCase {
    const char* Name;
    Layout Level;
    Outcome Expected;
    Cells After; // blocks left on the block layer, sorted
    // A board without holes, or with blocks left over when nothing can push any more, is lost: most
    // cases below end Failed, which is the rule, not the point of the case.
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.Name;
}

class OneTap : public testing::TestWithParam<TapCase> {};

TEST_P(OneTap, LeavesTheBoardAsTheRuleSays) {
    const TapCase& c = GetParam();
    Board board(c.Level);
    State after;
    Outcome outcome = board.Press(board.Initial(), 0, after);
    EXPECT_EQ(outcome, c.Expected);
    if (outcome != Outcome::Unchanged) {
        EXPECT_EQ(BlockCells(after), c.After);
    }
}

Layout Row(std::vector<GridPos> blocks, const std::vector<ButtonRecord>& more = {}, int length = 1) {
    Layout l;
    l.Buttons = {Button(0, 3, {{E, length}})};
    for (const ButtonRecord& b : more)
        l.Buttons.push_back(b);
    l.Blocks = std::move(blocks);
    return l;
}

Layout WithHole(Layout l, int x, int z, int amount) {
    l.Holes.push_back({amount, {x, 0, z}});
    return l;
}

Layout WithBelt(Layout l, int x, int z, int dir) {
    l.Belts.push_back({dir, {x, 0, z}});
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OneTap,
    testing::Values(
        TapCase{"RowOfThreeMovesTogether",
                Row({Block(1, 3), Block(2, 3), Block(3, 3)}),
                Outcome::Failed,
                {{2, 3}, {3, 3}, {4, 3}}},
        TapCase{"ButtonJustPastTheRowStopsIt",
                Row({Block(1, 3), Block(2, 3), Block(3, 3)}, {Button(4, 3, {{N, 1}})}),
                Outcome::Unchanged,
                {}},
        TapCase{"GapEndsTheRow", Row({Block(1, 3), Block(3, 3)}), Outcome::Failed, {{2, 3}, {3, 3}}},
        // Only the cell one past the row is tested, so a push of two cells lands in a button cell.
        TapCase{"LongPushTestsOnlyTheNextCell",
                Row({Block(1, 3)}, {Button(3, 3, {{N, 1}})}, 2),
                Outcome::Failed,
                {{3, 3}}},
        TapCase{"FloorEdgeDoesNotStopBlocks",
                [] {
                    Layout l;
                    l.Buttons = {Button(5, 3, {{E, 2}})};
                    l.Blocks = {Block(6, 3)};
                    return l;
                }(),
                Outcome::Failed /* nothing can push it back */,
                {{8, 3}}},
        TapCase{"BlockDropsIntoHole", WithHole(Row({Block(1, 3)}), 2, 3, 1), Outcome::Won, {}},
        TapCase{"TwoBlockHoleTakesARowOfTwo",
                WithHole(Row({Block(1, 3), Block(2, 3)}, {}, 1), 3, 3, 2),
                Outcome::Failed,
                {{2, 3}}},
        // Every hole full wins, whatever blocks are left.
        TapCase{"FullHolesWinWithBlocksLeft",
                WithHole(Row({Block(1, 3), Block(2, 3)}), 3, 3, 1),
                Outcome::Won,
                {{2, 3}}},
        TapCase{"BeltCarriesTheBlockToItsEnd",
                WithBelt(WithBelt(Row({Block(1, 3)}), 2, 3, E), 3, 3, N),
                Outcome::Failed,
                {{3, 4}}},
        TapCase{"BeltCarriesARow",
                WithBelt(Row({Block(1, 3), Block(3, 3)}), 2, 3, E),
                Outcome::Failed,
                {{3, 3}, {4, 3}}},
        // A belt pointing at a button cell holds its block at rest, and a block on a belt never fails.
        TapCase{"BeltIntoAButtonStopsAtRest",
                WithBelt(Row({Block(1, 3)}, {Button(3, 3, {{N, 1}})}), 2, 3, E),
                Outcome::Rest,
                {{2, 3}}},
        TapCase{"HoleIsLookedUpBeforeBelt",
                WithHole(WithBelt(Row({Block(1, 3)}), 2, 3, E), 2, 3, 1),
                Outcome::Won,
                {}}),
    [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.Name); });

TEST(TwoPusherBody, CoversItsTwoCellsAndPushesBothColumns) {
    // Two pushers facing North stand side by side: the button cell and the one East of it.
    Layout l;
    ButtonRecord dual;
    dual.Position = {2, 1, 2};
    dual.Pushers = {{1, 1, DirectionVector(N), {2, 1, 2}}, {1, 2, DirectionVector(N), {3, 1, 2}}};
    l.Buttons = {dual, Button(0, 2, {{E, 1}}), Button(0, 3, {{E, 1}})};
    l.Blocks = {Block(2, 3), Block(3, 3), Block(1, 2), Block(1, 3)};
    Board board(l);
    EXPECT_TRUE(board.IsObstacle(2, 2));
    EXPECT_TRUE(board.IsObstacle(3, 2));
    EXPECT_FALSE(board.IsObstacle(2, 3));

    State after;
    ASSERT_EQ(board.Press(board.Initial(), 0, after), Outcome::Rest);
    EXPECT_EQ(BlockCells(after), (Cells{{1, 2}, {1, 3}, {2, 4}, {3, 5}})); // each record's own length
    // The row at z = 2 meets the body; the row at z = 3 passes where the body's column was.
    EXPECT_EQ(board.Press(board.Initial(), 1, after), Outcome::Unchanged);
    ASSERT_EQ(board.Press(board.Initial(), 2, after), Outcome::Rest);
    EXPECT_EQ(BlockCells(after), (Cells{{1, 2}, {2, 3}, {3, 3}, {4, 3}}));
}

TEST(Dispenser, CountsChargesAndKeepsBlocksWhoseWayIsBlocked) {
    // Two outlets, East and North, each with two charges; a block in front of the North outlet is
    // backed against a button, so that way stays shut.
    Layout l;
    ButtonRecord d;
    d.Position = {3, 1, 3};
    d.Charges = 2;
    d.Dispensers = {{DirectionVector(E), {3, 1, 3}}, {DirectionVector(N), {3, 1, 3}}};
    l.Buttons = {d, Button(3, 5, {{S, 1}})};
    l.Blocks = {Block(3, 4)};
    Board board(l);

    State s1, s2, s3;
    ASSERT_EQ(board.Press(board.Initial(), 0, s1), Outcome::Rest);
    EXPECT_EQ(BlockCells(s1), (Cells{{3, 4}, {4, 3}}));
    EXPECT_EQ(s1.Waiting[0], 1); // East
    EXPECT_EQ(s1.Waiting[1], 2); // North, blocked
    // The next East block shoves the first one on.
    ASSERT_EQ(board.Press(s1, 0, s2), Outcome::Rest);
    EXPECT_EQ(BlockCells(s2), (Cells{{3, 4}, {4, 3}, {5, 3}}));
    // East is empty, North still shut: nothing happens, and the level cannot fail while blocks wait.
    EXPECT_EQ(board.Press(s2, 0, s3), Outcome::Unchanged);
    EXPECT_FALSE(board.IsFailed(s2));
}

TEST(Hole, ABlockOnTopOfAFullHoleFailsTheLevel) {
    // The first dispensed block fills the one-block hole ahead; a second hole keeps the level going,
    // and the next block comes to rest on top of the full hole, over-filling it.
    Layout l;
    ButtonRecord d;
    d.Position = {1, 1, 1};
    d.Charges = 2;
    d.Dispensers = {{DirectionVector(E), {1, 1, 1}}};
    l.Buttons = {d};
    l.Holes = {{1, {2, 0, 1}}, {1, {5, 0, 5}}};
    Board board(l);
    State s1, s2;
    ASSERT_EQ(board.Press(board.Initial(), 0, s1), Outcome::Rest);
    EXPECT_EQ(s1.HoleCount[0], 1);
    EXPECT_EQ(board.Press(s1, 0, s2), Outcome::Failed);
    EXPECT_EQ(BlockCells(s2), (Cells{{2, 1}}));
    EXPECT_TRUE(board.IsFailed(s2));
}

TEST(Dispenser, ShovesTheBlockInItsWayOneCell) {
    Layout l;
    ButtonRecord d;
    d.Position = {1, 1, 1};
    d.Charges = 1;
    d.Dispensers = {{DirectionVector(N), {1, 1, 1}}};
    l.Buttons = {d};
    l.Blocks = {Block(1, 2), Block(1, 3)};
    l.Holes = {{1, {1, 0, 4}}};
    Board board(l);
    State after;
    // The row moves one cell and its front block fills the only hole.
    EXPECT_EQ(board.Press(board.Initial(), 0, after), Outcome::Won);
    EXPECT_EQ(BlockCells(after), (Cells{{1, 2}, {1, 3}}));
}

TEST(Solve, FindsTheShortestOrderAndAvoidsTheTrap) {
    // Tapping the North button first drops the front block into the far hole and strands the other.
    Layout l;
    l.Buttons = {Button(3, 2, {{N, 1}}), Button(1, 3, {{E, 1}})};
    l.Blocks = {Block(2, 3), Block(3, 3)};
    l.Holes = {{1, {4, 0, 3}}, {1, {3, 0, 4}}};
    Board board(l);
    SolveResult r = Solve(board);
    ASSERT_TRUE(r.Solvable);
    EXPECT_EQ(r.Solution, (std::vector<int>{1, 0}));
    EXPECT_TRUE(r.Reason.empty());
    EXPECT_EQ(Replay(board, {0, 1, 0}), Outcome::Failed);
}

TEST(Solve, ProvesUnsolvableAndReportsBeltsThatNeverRest) {
    Layout stuck;
    stuck.Buttons = {Button(1, 3, {{E, 1}})};
    stuck.Blocks = {Block(2, 3)};
    stuck.Holes = {{1, {2, 0, 5}}};
    SolveResult none = Solve(Board(stuck));
    EXPECT_FALSE(none.Solvable);
    EXPECT_TRUE(none.Reason.empty());

    // Two belts facing each other hand the block back and forth for ever.
    Layout loop = WithBelt(WithBelt(Row({Block(1, 3)}), 2, 3, E), 3, 3, W);
    loop.Holes = {{1, {5, 0, 5}}};
    Board board(loop);
    State after;
    EXPECT_EQ(board.Press(board.Initial(), 0, after), Outcome::NeverRests);
    SolveResult r = Solve(board);
    EXPECT_FALSE(r.Solvable);
    EXPECT_NE(r.Reason.find("never come to rest"), std::string::npos);
}

TEST(Solve, ResultsAgreeAcrossFrameRatesOnARobustLevel) {
    Layout l;
    l.Buttons = {Button(1, 3, {{E, 1}}), Button(3, 2, {{N, 1}})};
    l.Blocks = {Block(2, 3)};
    l.Holes = {{1, {3, 0, 4}}};
    Board board(l);
    for (int fps : {30, 60, 144}) {
        SolveOptions o;
        o.Sim.Time = Timing::Frames(fps);
        EXPECT_EQ(Solve(board, o).Solution, (std::vector<int>{0, 1})) << fps << " fps";
    }
}

TEST(Layout, RejectsWhatTheModelDoesNotCover) {
    Layout offLayer = Row({{1, 0, 3}});
    EXPECT_THROW(Board{offLayer}, LayoutError);
    Layout badBelt = WithBelt(Row({Block(1, 3)}), 2, 3, 7);
    EXPECT_THROW(Board{badBelt}, LayoutError);
    Layout overlapping = Row({Block(1, 3)}, {Button(0, 3, {{N, 1}})});
    EXPECT_THROW(Board{overlapping}, LayoutError);
}

} // namespace
} // namespace bp::tools
