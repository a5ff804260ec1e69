// The rules model on small hand-made boards: a case per rule, each one failing when its rule is
// broken, checked through single presses (Board::Press), the checks of a board at rest and the
// time a press takes to come to rest.

#include "rules/Board.h"
#include "rules/BoardFixtures.h"
#include "rules/Position.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace bp::rules {
namespace {

using namespace fixtures;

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
    LevelData Level;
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

LevelData Row(std::vector<levelformat::PushableData> blocks,
              const std::vector<levelformat::ButtonData>& more = {}, int length = 1) {
    LevelData l;
    l.ButtonData = {Button(0, 3, {{E, length}})};
    for (const levelformat::ButtonData& b : more)
        l.ButtonData.push_back(b);
    l.PushablesData = std::move(blocks);
    return l;
}

LevelData WithHole(LevelData l, int x, int z, int amount) {
    l.ConsumerData.push_back({amount, {x, 0, z}});
    return l;
}

LevelData WithBelt(LevelData l, int x, int z, int dir) {
    l.BeltData.push_back({dir, {x, 0, z}});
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
                    LevelData l;
                    l.ButtonData = {Button(5, 3, {{E, 2}})};
                    l.PushablesData = {Block(6, 3)};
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
    LevelData l;
    levelformat::ButtonData dual;
    dual.Position = {2, 1, 2};
    dual.Pushers = {{1, 1, levelformat::DirectionVector(N), {2, 1, 2}},
                    {1, 2, levelformat::DirectionVector(N), {3, 1, 2}}};
    l.ButtonData = {dual, Button(0, 2, {{E, 1}}), Button(0, 3, {{E, 1}})};
    l.PushablesData = {Block(2, 3), Block(3, 3), Block(1, 2), Block(1, 3)};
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
    LevelData l;
    l.ButtonData = {Dispenser(3, 3, {E, N}, 2), Button(3, 5, {{S, 1}})};
    l.PushablesData = {Block(3, 4)};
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
    LevelData l;
    l.ButtonData = {Dispenser(1, 1, {E}, 2)};
    l.ConsumerData = {{1, {2, 0, 1}}, {1, {5, 0, 5}}};
    Board board(l);
    State s1, s2;
    ASSERT_EQ(board.Press(board.Initial(), 0, s1), Outcome::Rest);
    EXPECT_EQ(s1.HoleCount[0], 1);
    EXPECT_EQ(board.Press(s1, 0, s2), Outcome::Failed);
    EXPECT_EQ(BlockCells(s2), (Cells{{2, 1}}));
    EXPECT_TRUE(board.IsFailed(s2));
}

TEST(Dispenser, ShovesTheBlockInItsWayOneCell) {
    LevelData l;
    l.ButtonData = {Dispenser(1, 1, {N}, 1)};
    l.PushablesData = {Block(1, 2), Block(1, 3)};
    l.ConsumerData = {{1, {1, 0, 4}}};
    Board board(l);
    State after;
    // The row moves one cell and its front block fills the only hole.
    EXPECT_EQ(board.Press(board.Initial(), 0, after), Outcome::Won);
    EXPECT_EQ(BlockCells(after), (Cells{{1, 2}, {1, 3}}));
}

// The failure check of a board at rest, and the same check at the end of a press: each case is a
// board on which nothing faces a pusher, so only the rule in question keeps the level going.
struct FailCase {
    const char* Name;
    LevelData Level;
    int Press;        // the button to press first, or -1 to check the start
    bool FailsAtRest; // Board::IsFailed of the start (or of the press's rest)
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.Name;
}

class FailCheck : public testing::TestWithParam<FailCase> {};

TEST_P(FailCheck, FailsOnlyWhenNothingCanChangeAnyMore) {
    const FailCase& c = GetParam();
    Board board(c.Level);
    State at = board.Initial();
    if (c.Press >= 0) {
        State after;
        Outcome outcome = board.Press(at, c.Press, after);
        ASSERT_NE(outcome, Outcome::Unchanged);
        ASSERT_NE(outcome, Outcome::Won);
        EXPECT_EQ(outcome == Outcome::Failed, c.FailsAtRest);
        at = after;
    }
    EXPECT_EQ(board.IsFailed(at), c.FailsAtRest);
}

// A stray block far from every pusher, and a hole it can never reach.
LevelData Stray(LevelData l) {
    l.PushablesData.push_back(Block(6, 6));
    l.ConsumerData.push_back({1, {0, 0, 6}});
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FailCheck,
    testing::Values(FailCase{"AStrayBlockFails", Stray({}), -1, true},
                    // The dispenser's way is open, but nothing has been pressed: its blocks still wait.
                    FailCase{"BlocksWaitingInADispenserKeepItGoing", Stray([] {
                                 LevelData l;
                                 l.ButtonData = {Dispenser(3, 0, {N}, 1)};
                                 return l;
                             }()),
                             -1, false},
                    FailCase{"AnEmptiedDispenserNoLonger", Stray([] {
                                 LevelData l;
                                 l.ButtonData = {Dispenser(3, 0, {E}, 1)};
                                 return l;
                             }()),
                             0, true},
                    // The pushed block drops into a hole that a belt runs over: the belt could still push it.
                    FailCase{"ABlockInAHoleUnderABeltKeepsItGoing", Stray([] {
                                 LevelData l = Row({Block(1, 3)});
                                 l.ConsumerData.push_back({1, {2, 0, 3}});
                                 l.BeltData.push_back({N, {2, 0, 3}});
                                 return l;
                             }()),
                             0, false},
                    FailCase{"ABlockOnABeltKeepsItGoing", Stray([] {
                                 LevelData l = Row({Block(1, 3)}, {Button(3, 3, {})});
                                 l.BeltData.push_back({E, {2, 0, 3}});
                                 return l;
                             }()),
                             0, false},
                    FailCase{"ABlockInFrontOfAPusherKeepsItGoing",
                             Stray(Row({Block(1, 3)}, {Button(2, 3, {})})), -1, false},
                    // Every block in a hole, but one hole still empty: neither won nor lost.
                    FailCase{"BlocksAllInHolesDoNotFail",
                             [] {
                                 LevelData l = Row({Block(1, 3)});
                                 l.ConsumerData = {{1, {2, 0, 3}}, {1, {5, 0, 5}}};
                                 return l;
                             }(),
                             0, false}),
    [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.Name); });

// How long a press takes to come to rest: the ticks of its last event, from the moves' durations.
struct TimeCase {
    const char* Name;
    LevelData Level;
    int Nominal; // ticks at 20 a second
    int At60;    // frames at 60 a second
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.Name;
}

class PressTime : public testing::TestWithParam<TimeCase> {};

TEST_P(PressTime, IsTheSumOfItsMovesDurations) {
    const TimeCase& c = GetParam();
    Board board(c.Level);
    for (auto [timing, expected] :
         {std::pair{Timing::Nominal(), c.Nominal}, std::pair{Timing::Frames(60), c.At60}}) {
        SimOptions options;
        options.Time = timing;
        State after;
        PressStats stats;
        ASSERT_NE(board.Press(board.Initial(), 0, after, options, &stats), Outcome::Unchanged);
        EXPECT_EQ(stats.Ticks, expected) << timing.Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PressTime,
    testing::Values(
        // A push of any length takes 0.25 s.
        TimeCase{"Push", Row({Block(1, 3)}, {}, 3), 5, 15},
        // ... then the drop into the hole 0.6 s.
        TimeCase{"PushAndDrop", WithHole(Row({Block(1, 3)}), 2, 3, 1), 17, 51},
        // ... or a belt step of 0.5 s a cell, two cells here.
        TimeCase{"PushAndTwoBeltSteps", WithBelt(WithBelt(Row({Block(1, 3)}), 2, 3, E), 3, 3, E), 25, 75},
        // A dispensed block takes 0.1 s into a free cell, 0.15 s when it shoves a block.
        TimeCase{"Dispense",
                 [] {
                     LevelData l;
                     l.ButtonData = {Dispenser(1, 1, {E}, 1)};
                     return l;
                 }(),
                 2, 6},
        TimeCase{"DispenseIntoABlock",
                 [] {
                     LevelData l;
                     l.ButtonData = {Dispenser(1, 1, {E}, 1)};
                     l.PushablesData = {Block(2, 1)};
                     return l;
                 }(),
                 3, 9}),
    [](const testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.Name); });

TEST(Win, NeedsEveryHoleFullAndABoardWithoutHolesIsNeverWon) {
    LevelData noHoles = Row({Block(1, 3)});
    Board empty(noHoles);
    EXPECT_FALSE(empty.IsWon(empty.Initial()));
    LevelData two = WithHole(WithHole(Row({Block(1, 3), Block(2, 3)}), 3, 3, 1), 6, 6, 1);
    Board board(two);
    State after;
    EXPECT_EQ(board.Press(board.Initial(), 0, after), Outcome::Failed); // the other block is stranded
    EXPECT_EQ(after.HoleCount[0], 1);
    EXPECT_FALSE(board.IsWon(after));
    after.HoleCount[1] = 1;
    EXPECT_TRUE(board.IsWon(after));
}

TEST(LevelData, TheModelRefusesWhatTheLayoutRulesRefuseWithTheirMessage) {
    struct Case {
        const char* Name;
        LevelData Level;
    };
    LevelData shared = Row({Block(1, 3)}, {Button(0, 3, {{N, 1}})});
    LevelData offLayer = Row({{1, 0, 3}});
    LevelData badBelt = WithBelt(Row({Block(1, 3)}), 2, 3, 7);
    for (const Case& c : {Case{"two buttons on one cell", shared}, Case{"a block off the layer", offLayer},
                          Case{"a belt direction out of range", badBelt}}) {
        SCOPED_TRACE(c.Name);
        std::string expected;
        try {
            levelformat::Validate(c.Level);
        } catch (const LayoutError& e) {
            expected = e.what();
        }
        ASSERT_FALSE(expected.empty());
        try {
            Board board(c.Level);
            ADD_FAILURE() << "the model took the layout";
        } catch (const LayoutError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

TEST(Position, AStateAndItsPositionRoundTrip) {
    LevelData l;
    l.ButtonData = {Dispenser(1, 1, {E, N}, 2), Button(0, 3, {{E, 1}})};
    l.PushablesData = {Block(1, 3)};
    l.ConsumerData = {{1, {2, 0, 3}}, {2, {5, 0, 5}}};
    Board board(l);
    State after;
    ASSERT_EQ(board.Press(board.Initial(), 1, after), Outcome::Rest); // the block drops into hole 0
    ASSERT_EQ(board.Press(after, 0, after), Outcome::Rest);           // one block out each way
    Position p = PositionOf(board, after);
    EXPECT_EQ(p.HoleCounts, (std::vector<int>{1, 0}));
    EXPECT_EQ(p.WaitingWays, (std::vector<std::vector<int>>{{N, E}, {}}));
    ASSERT_EQ(p.Blocks.size(), 2u);
    State back = StateFromPosition(board, p);
    std::vector<uint8_t> a(board.PackedSize()), b(board.PackedSize());
    board.Pack(after, a.data());
    board.Pack(back, b.data());
    EXPECT_EQ(a, b);
}

TEST(Replay, GivesTheRestAfterEveryPressAndStopsAtTheEnd) {
    // Each press dispenses a block that shoves the one before into the two-block hole.
    LevelData l;
    l.ButtonData = {Dispenser(1, 3, {E}, 4)};
    l.ConsumerData = {{2, {3, 0, 3}}};
    Board board(l);
    std::vector<State> rests;
    State end;
    EXPECT_EQ(Replay(board, {0, 0, 0, 0}, {}, &end, &rests), Outcome::Won);
    ASSERT_EQ(rests.size(), 3u); // the third press fills the hole; the fourth is never played
    EXPECT_EQ(BlockCells(rests[0]), (Cells{{2, 3}}));
    EXPECT_EQ(rests[1].HoleCount[0], 1);
    EXPECT_EQ(BlockCells(rests[1]), (Cells{{2, 3}}));
    EXPECT_EQ(end.HoleCount[0], 2);
    EXPECT_EQ(Replay(board, {}), Outcome::Unchanged);
}

} // namespace
} // namespace bp::rules
