// The undo's history on its own: a step per press at rest, worked out again by the rules model;
// a press that changed nothing leaves no step; a press while blocks move joins the open step; a
// rest the model does not give is kept as the board had it.
#include "game/board/BoardReplay.h"
#include "game/flow/PressHistory.h"

#include <gtest/gtest.h>

namespace bp {
namespace {

// Button 0 at (1, 3) pushes the block east onto (3, 3), in front of button 1 at (3, 2), which
// pushes it north into the hole at (3, 4). A second hole is never filled, so the level goes on.
LevelData Row() {
    return *ParseLevelData(R"({"ButtonData": [
        {"Charges": 0, "Position": [1, 1, 3], "Dispensers": [],
         "Pushers": [{"Width": 1, "Length": 1, "Direction": [1, 0, 0], "Position": [1, 1, 3]}]},
        {"Charges": 0, "Position": [3, 1, 2], "Dispensers": [],
         "Pushers": [{"Width": 1, "Length": 1, "Direction": [0, 0, 1], "Position": [3, 1, 2]}]}],
        "PushablesData": [{"Position": [2, 1, 3]}],
        "ConsumerData": [{"Amount": 1, "Position": [3, 0, 4]}, {"Amount": 1, "Position": [6, 0, 6]}],
        "DispenserData": [], "BeltData": [], "HintData": []})",
                           "row");
}

struct PressHistoryTest : ::testing::Test {
    LevelData level = Row();
    RestingBoard start = *PlayPresses(level, nullptr, {});
    RestingBoard after = *PlayPresses(level, nullptr, {0});
    PressHistory history;
    PressHistoryTest() { history.Start(start, 0); }
};

TEST_F(PressHistoryTest, APressAtRestIsAStepTheModelWorksOutAgain) {
    ASSERT_NE(after, start);
    history.OnPress(0, true, 0);
    EXPECT_TRUE(history.IsStepOpen());
    EXPECT_EQ(history.Size(), 0u);
    history.OnRest(level, after, 0);
    EXPECT_EQ(history.Size(), 1u);
    EXPECT_EQ(history.KeptCount(), 0u);
    EXPECT_EQ(history.PositionAfter(level, 0), start);
    EXPECT_EQ(history.PositionAfter(level, 1), after);
    EXPECT_FALSE(history.PositionAfter(level, 2).has_value());
}

TEST_F(PressHistoryTest, APressThatChangedNothingLeavesNoStep) {
    history.OnPress(0, true, 0);
    history.OnRest(level, start, 0);
    EXPECT_EQ(history.Size(), 0u);
    // The tutorial's step counts as a change.
    history.OnPress(0, true, 0);
    history.OnRest(level, start, 1);
    EXPECT_EQ(history.Size(), 1u);
    EXPECT_EQ(history.GuideStepAfter(0), 0);
    EXPECT_EQ(history.GuideStepAfter(1), 1);
}

TEST_F(PressHistoryTest, WhatTheModelDoesNotGiveIsKeptAsTheBoardHadIt) {
    struct Case {
        const char* name;
        bool joined; // a second press while the first one's blocks moved
    };
    for (const Case& c :
         {Case{"a press while blocks moved", true}, Case{"a board the model disagrees with", false}}) {
        SCOPED_TRACE(c.name);
        history.Start(start, 0);
        RestingBoard board = after;
        board.HoleCounts[1] = 1; // not what the model has
        history.OnPress(0, true, 0);
        if (c.joined) history.OnPress(0, false, 0);
        history.OnRest(level, board, 0);
        ASSERT_EQ(history.Size(), 1u);
        EXPECT_EQ(history.KeptCount(), 1u);
        EXPECT_EQ(history.PositionAfter(level, 1), board);
        // A later press at rest is worked out from the kept position.
        RestingBoard next = *PlayPresses(level, &board, {1});
        ASSERT_NE(next, board);
        history.OnPress(1, true, 0);
        history.OnRest(level, next, 0);
        EXPECT_EQ(history.KeptCount(), 1u);
        EXPECT_EQ(history.PositionAfter(level, 2), next);
        history.Truncate(1, board);
        EXPECT_EQ(history.Size(), 1u);
    }
}

} // namespace
} // namespace bp
