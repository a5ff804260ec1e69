// The undo through the real scene: each press at rest is a step that the HUD's undo button takes
// back exactly (blocks, holes, dispensers, belts, the tutorial's hand), worked out again by the
// rules model from the presses; a reset clears the steps; nothing happens without a step or once
// the level has ended.

#include "SimFixture.h"
#include "engine/ui/Button.h"
#include "game/flow/GamePlay.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

#include <algorithm>

namespace bp::testing {
namespace {

// The board's part of a dump: what an undo must give back exactly.
json Board(const json& dump) {
    json board = json::object();
    for (const char* key : {"state", "result", "pushing", "blocks", "holes", "buttons", "belts", "guide"})
        board[key] = dump[key];
    return board;
}

// Three buttons: (1, 1) drops its block into the hole east of it; (3, 5) dispenses two blocks
// east, the first onto (4, 5), the second shoving it into the two-block hole at (5, 5); (1, 3)
// pushes its block onto a belt that carries it two cells east, in front of (5, 2). The hole at
// (0, 6) is never filled, so the level is never won, and (5, 2) keeps it from failing.
json MixedLevel() {
    return Layout({Button({1, 1, 1}, {Pusher({1, 1, 1}, E)}), Button({3, 1, 5}, json::array(), {E}, 2),
                   Button({1, 1, 3}, {Pusher({1, 1, 3}, E)}), Button({5, 1, 2}, {Pusher({5, 1, 2}, N)})},
                  {{2, 1, 1}, {2, 1, 3}}, {{1, {3, 0, 1}}, {2, {5, 0, 5}}, {1, {0, 0, 6}}},
                  {{1, {3, 1, 3}}, {1, {4, 1, 3}}});
}

struct UndoTest : SimTest {
    UndoTest() { Run("level 5"); } // past the tutorial, whose hand has a test of its own
    GamePlay& Game() { return *GamePlay::Instance(); }
    GameScreen& Hud() { return *UIManager::Instance()->GameScreen.Get(); }
    bool UndoLooksEnabled() { return Hud().UndoButton->IsInteractable(); }
    json Undo() {
        Run("click UndoButton\nidle");
        return Dump();
    }
};

TEST_F(UndoTest, EachPressIsTakenBackToExactlyTheBoardBeforeIt) {
    struct Case {
        const char* name;
        std::string tap;
        const char* moved; // what the press must have changed, to be sure it did something
    };
    const std::vector<Case> cases = {
        {"a block dropped into a hole", "tap 1 1", "holes"},
        {"a dispense", "tap 3 5", "buttons"},
        {"a belt ride", "tap 1 3", "blocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(MixedLevel());
        Run("idle");
        const json before = Dump();
        Run(c.tap + "\nidle");
        const json after = Dump();
        EXPECT_NE(after[c.moved], before[c.moved]);
        EXPECT_EQ(after["undo"], 1);
        const json undone = Undo();
        EXPECT_EQ(Board(undone), Board(before));
        EXPECT_EQ(undone["undo"], 0);
        EXPECT_TRUE(Has(undone["analytics"], "design:undo:" + std::to_string(Game().CurrentLevel())))
            << undone["analytics"];
    }
    EXPECT_EQ(Dump()["blocks"][1]["pos"], json({2, 1, 3}));
}

TEST_F(UndoTest, UndoesWalkBackPressByPressToTheStartFromTheModelsReplay) {
    Load(MixedLevel());
    Run("idle");
    std::vector<json> boards = {Board(Dump())};
    // Two dispenses (the second shoves the first into the two-block hole), a drop and a belt
    // ride: the model follows each block of the board's list to where the board has it.
    for (const char* tap : {"tap 3 5", "tap 1 1", "tap 3 5", "tap 1 3"}) {
        Run(std::string(tap) + "\nidle");
        boards.push_back(Board(Dump()));
    }
    ASSERT_EQ(Game().UndoCount(), 4u);
    EXPECT_EQ(Game().History().KeptCount(), 0u) << "every position comes from the presses alone";
    // While the blocks glide back after an undo, the next one waits for them.
    Run("click UndoButton\nframes 1");
    EXPECT_FALSE(UndoLooksEnabled());
    EXPECT_FALSE(Game().Undo());
    Run("idle");
    EXPECT_EQ(Board(Dump()), boards[3]);
    for (size_t n = boards.size() - 2; n-- > 0;) {
        SCOPED_TRACE("back to after " + std::to_string(n) + " presses");
        json d = Undo();
        EXPECT_EQ(Board(d), boards[n]);
        EXPECT_EQ(d["undo"], n);
    }
    EXPECT_FALSE(UndoLooksEnabled());
}

TEST_F(UndoTest, WithNothingToTakeBackOrAfterTheLevelEndedTheUndoChangesNothing) {
    // Nothing pressed yet: the button looks disabled, and neither it nor a call does anything.
    Load(MixedLevel());
    Run("idle");
    EXPECT_FALSE(UndoLooksEnabled());
    json before = Dump();
    Hud().OnClickUndo();
    EXPECT_FALSE(Game().Undo());
    json after = Undo();
    EXPECT_EQ(Board(after), Board(before));
    EXPECT_FALSE(Has(after["analytics"], "design:undo:" + std::to_string(Game().CurrentLevel())));

    // A won level: its presses stay pressed.
    const json won = Layout({Button({1, 1, 3}, {Pusher({1, 1, 3}, E)})}, {{2, 1, 3}}, {{1, {3, 0, 3}}});
    for (const char* end : {"success", "fail"}) {
        SCOPED_TRACE(end);
        Load(std::string(end) == "success"
                 ? won
                 : Layout({Button({1, 1, 3}, {Pusher({1, 1, 3}, E)})}, {{2, 1, 3}}, {{1, {5, 0, 3}}}));
        Run("tap 1 3\nidle\nwait 1.5");
        before = Dump();
        ASSERT_EQ(before["state"], "Result");
        ASSERT_EQ(before["undo"], 1);
        EXPECT_FALSE(UndoLooksEnabled());
        Hud().OnClickUndo();
        EXPECT_FALSE(Game().Undo());
        after = Undo();
        EXPECT_EQ(Board(after), Board(before));
        EXPECT_EQ(after["undo"], 1);
    }
}

TEST_F(UndoTest, AResetClearsTheSteps) {
    Load(MixedLevel());
    Run("tap 1 1\nidle\ntap 3 5\nidle");
    ASSERT_EQ(Dump()["undo"], 2);
    EXPECT_TRUE(UndoLooksEnabled());
    Run("click ResetButton\nidle");
    const json reset = Dump();
    EXPECT_EQ(reset["undo"], 0);
    EXPECT_FALSE(UndoLooksEnabled());
    EXPECT_EQ(Board(Undo()), Board(reset));
}

TEST_F(UndoTest, ThePressIsUndoneOnlyOnceTheBoardRests) {
    Load(MixedLevel());
    Run("idle");
    const json start = Board(Dump());
    Run("tap 1 3\nframes 2");
    EXPECT_FALSE(UndoLooksEnabled()); // the block still rides
    EXPECT_FALSE(Game().Undo());
    // A press while the block moves joins its step: one undo takes both back.
    Run("tap 1 1\nidle");
    EXPECT_EQ(Dump()["undo"], 1);
    const json joined = Board(Dump());
    EXPECT_EQ(Board(Undo()), start);

    // The board after such a step is kept as the board had it (the model plays presses from rest
    // only), and a later press is undone back to it.
    Run("tap 1 3\nframes 2\ntap 1 1\nidle\ntap 3 5\nidle");
    ASSERT_EQ(Dump()["undo"], 2);
    EXPECT_EQ(Game().History().KeptCount(), 1u);
    EXPECT_EQ(Board(Undo()), joined);
    EXPECT_EQ(Board(Undo()), start);
}

TEST_F(UndoTest, TheTutorialsHandGoesBackToTheHintOfThePositionUndoneTo) {
    // A tutorial level (the hand follows the hints on levels 1 to 3) whose hints are the three
    // presses of the mixed level.
    Run("level 2");
    json level = MixedLevel();
    level["HintData"] = List{{1, 1, 1}, {3, 1, 5}, {1, 1, 3}};
    Load(level);
    Run("idle");
    std::vector<json> boards = {Board(Dump())};
    for (const char* tap : {"tap 1 1", "tap 3 5", "tap 1 3"}) {
        Run(std::string(tap) + "\nidle");
        boards.push_back(Board(Dump()));
    }
    ASSERT_EQ(boards[1]["guide"]["target"], json({3, 1, 5}));
    ASSERT_FALSE(boards[3]["guide"]["shown"]) << "every hint followed";
    for (size_t n = boards.size() - 1; n-- > 0;) {
        SCOPED_TRACE("back to after " + std::to_string(n) + " presses");
        EXPECT_EQ(Board(Undo())["guide"], boards[n]["guide"]);
    }
}

} // namespace
} // namespace bp::testing
