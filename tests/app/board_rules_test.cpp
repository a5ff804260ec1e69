// The movement rule and the board's checks, played through the real scene: taps go through the
// camera, the touch pad and the ray cast, exactly as a player's would.
#include "SimFixture.h"
#include "app/sim/BoardTouch.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"

namespace bp::testing {
namespace {

struct BoardTest : SimTest {};

TEST_F(BoardTest, RowsMoveTogetherUnlessAButtonStandsJustPastTheRow) {
    struct Case {
        const char* name;
        List buttons;
        List blocks;
        std::vector<json> expected;
    };
    const json pushEast = Button({0, 1, 3}, {Pusher({0, 1, 3}, E)});
    const std::vector<Case> cases = {
        {"row of three", {pushEast}, {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}}, {{2, 1, 3}, {3, 1, 3}, {4, 1, 3}}},
        {"button past the row",
         {pushEast, Button({4, 1, 3}, json::array())},
         {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}},
         {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}}},
        {"gap splits the row", {pushEast}, {{1, 1, 3}, {3, 1, 3}}, {{2, 1, 3}, {3, 1, 3}}},
        // Only one cell past the row is tested, whatever the push length.
        {"long push ignores farther buttons",
         {Button({0, 1, 3}, {Pusher({0, 1, 3}, E, 2)}), Button({3, 1, 3}, json::array())},
         {{1, 1, 3}},
         {{3, 1, 3}}},
        // The floor's edge stops nothing.
        {"off the floor",
         {Button({4, 1, 3}, {Pusher({4, 1, 3}, E, 2)})},
         {{5, 1, 3}, {6, 1, 3}},
         {{7, 1, 3}, {8, 1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Layout(c.buttons, c.blocks));
        Run(c.name == std::string("off the floor") ? "tap 4 3\nidle" : "tap 0 3\nidle");
        EXPECT_EQ(BlockPositions(Dump()), c.expected);
    }
}

TEST_F(BoardTest, ATapMovesTheBlocksInTheSameFrame) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}));
    Run("tap 0 3");
    json d = Dump();
    EXPECT_EQ(d["blocks"][0]["pos"], json({2, 1, 3}));
    EXPECT_TRUE(d["blocks"][0]["moving"]);
    EXPECT_TRUE(d["pushing"]);
    Run("idle");
    d = Dump();
    EXPECT_EQ(d["blocks"][0]["world"], json({2.0, 1.0, 3.0}));
    EXPECT_FALSE(d["pushing"]);
}

TEST_F(BoardTest, HolesCatchBlocksAtTheirRestHeights) {
    // A one-block hole at x=2 and a two-block hole at x=4, fed by two pushers in turn.
    Load(Layout({Button({1, 1, 1}, {Pusher({1, 1, 1}, E)}), Button({5, 1, 3}, {Pusher({5, 1, 3}, W)})},
                {{2, 1, 1}, {4, 1, 3}}, {{1, {3, 0, 1}}, {2, {3, 0, 3}}}));
    Run("tap 1 1\nwait 0.25");
    json d = Dump();
    // The move has ended; the drop takes 0.6 s more.
    EXPECT_EQ(d["blocks"][0]["pos"], json({3, 0, 1}));
    EXPECT_TRUE(d["blocks"][0]["moving"]);
    Run("wait 0.55");
    EXPECT_TRUE(Dump()["blocks"][0]["moving"]);
    Run("wait 0.1");
    d = Dump();
    EXPECT_FALSE(d["blocks"][0]["moving"]);
    EXPECT_EQ(d["blocks"][0]["world"], json({3.0, 0.36, 1.0}));
    EXPECT_EQ(d["holes"][0]["count"], 1);
    EXPECT_TRUE(d["holes"][0]["full"]);
    // The two-block hole: the first block rests at the hole's own height.
    Run("tap 5 3\nidle");
    d = Dump();
    EXPECT_EQ(d["blocks"][1]["world"], json({3.0, 0.0, 3.0}));
    EXPECT_EQ(d["holes"][1]["count"], 1);
    EXPECT_FALSE(d["holes"][1]["full"]);
}

TEST_F(BoardTest, SecondBlockOfATwoBlockHoleRestsAboveTheFirstAndWins) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({4, 1, 3}, {Pusher({4, 1, 3}, W)})},
                {{1, 1, 3}, {3, 1, 3}}, {{2, {2, 0, 3}}}));
    Run("tap 0 3\nidle\ntap 4 3\nidle");
    json d = Dump();
    EXPECT_EQ(d["blocks"][0]["world"], json({2.0, 0.0, 3.0}));
    EXPECT_EQ(d["blocks"][1]["world"], json({2.0, 0.36, 3.0}));
    EXPECT_EQ(d["state"], "Result");
    EXPECT_EQ(d["result"], "success");
    EXPECT_EQ(d["stored_level"], 2);
    EXPECT_EQ(d["level"], 1); // the level just won, until the next reset
}

TEST_F(BoardTest, SuccessStoresTheNextLevelAfterItsRoutine) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}}));
    Run("tap 0 3\nwait 0.85"); // push 0.25 + drop 0.6
    json d = Dump();
    EXPECT_EQ(d["state"], "Result");
    EXPECT_EQ(d["stored_level"], 1);
    Run("wait 1.2");
    EXPECT_EQ(Dump()["stored_level"], 1);
    Run("wait 0.15");
    d = Dump();
    EXPECT_EQ(d["stored_level"], 2);
    EXPECT_EQ(d["store"]["LevelNum"], 2);
    EXPECT_EQ(d["result"], "success");
    bool passLogged = false;
    for (const auto& line : d["log"])
        passLogged = passLogged || line.get<std::string>().find("Pass Level :1") != std::string::npos;
    EXPECT_TRUE(passLogged);
}

// The last level number there is, won, stays the level reached across a restart.
TEST_F(BoardTest, WinningTheLastLevelNumberKeepsItAcrossARestart) {
    Run("level 2147483647");
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}}));
    Run("tap 0 3\nwait 2.5");
    EXPECT_EQ(Dump()["stored_level"], 2147483647);
    Run("restart\nframes 1");
    EXPECT_EQ(Dump()["stored_level"], 2147483647);
}

TEST_F(BoardTest, AStuckBoardFailsOneSecondLater) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {5, 0, 3}}}));
    Run("tap 0 3\nwait 0.25"); // the move ends: nothing can push the block any more
    Run("wait 0.95");
    EXPECT_EQ(Dump()["state"], "Gaming");
    Run("wait 0.1");
    json d = Dump();
    EXPECT_EQ(d["state"], "Result");
    EXPECT_EQ(d["stored_level"], 1);
    Run("wait 0.75");
    EXPECT_EQ(Dump()["result"], "fail");
}

TEST_F(BoardTest, ABlockOnAnOverfilledHoleFailsTheLevel) {
    // Two blocks pushed into a one-block hole: the second stays on top of the full hole.
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({4, 1, 3}, {Pusher({4, 1, 3}, W)})},
                {{1, 1, 3}, {3, 1, 3}}, {{1, {2, 0, 3}}}));
    Run("tap 0 3\nidle");
    EXPECT_EQ(Dump()["state"], "Result"); // the only hole is full: a win
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({4, 1, 3}, {Pusher({4, 1, 3}, W)})},
                {{1, 1, 3}, {3, 1, 3}}, {{1, {2, 0, 3}}, {1, {6, 0, 6}}}));
    Run("tap 0 3\nidle\ntap 4 3\nwait 0.3");
    json d = Dump();
    EXPECT_EQ(d["blocks"][1]["pos"], json({2, 1, 3})); // on top of the full hole
    Run("wait 1.0");
    EXPECT_EQ(Dump()["state"], "Result");
    Run("wait 0.8");
    EXPECT_EQ(Dump()["result"], "fail");
}

TEST_F(BoardTest, BeltsCarryRowsAndStopAtButtonsWithoutAFailureCheck) {
    // A belt line East at z=3 from x=2 to x=4, ending at a button at x=5.
    Load(Layout({Button({2, 1, 1}, {Pusher({2, 1, 1}, N)}), Button({5, 1, 3}, json::array())}, {{2, 1, 2}},
                {{1, {6, 0, 6}}}, {{1, {2, 0, 3}}, {1, {3, 0, 3}}, {1, {4, 0, 3}}}));
    Run("tap 2 1\nwait 3");
    json d = Dump();
    EXPECT_EQ(d["blocks"][0]["pos"], json({4, 1, 3}));
    EXPECT_FALSE(d["blocks"][0]["moving"]);
    EXPECT_EQ(d["state"], "Gaming");
    ASSERT_NE(GamePlay::Instance()->BeltAudioSource.Get(), nullptr);
    EXPECT_TRUE(GamePlay::Instance()->BeltAudioSource->IsPlaying());
    EXPECT_FALSE(runner.App().World().GetScene().HasPendingInvokes()); // no failure is pending
}

TEST_F(BoardTest, BeltsStepOneCellPerHalfSecondAndHolesComeFirst) {
    // Pushed onto the belt at (1, 4), carried East, and over the hole at (3, 4), which lies on a belt.
    Load(Layout({Button({1, 1, 2}, {Pusher({1, 1, 2}, N)})}, {{1, 1, 3}}, {{1, {3, 0, 4}}},
                {{1, {1, 0, 4}}, {1, {2, 0, 4}}, {1, {3, 0, 4}}}));
    Run("tap 1 2\nwait 0.25");
    EXPECT_EQ(Dump()["blocks"][0]["pos"], json({2, 1, 4}));
    Run("wait 0.5");
    EXPECT_EQ(Dump()["blocks"][0]["pos"], json({3, 1, 4}));
    Run("wait 0.5");
    // Over a hole on a belt: it drops instead of riding on.
    EXPECT_EQ(Dump()["blocks"][0]["pos"], json({3, 0, 4}));
    Run("idle");
    EXPECT_EQ(Dump()["state"], "Result");
}

TEST_F(BoardTest, DispenserCountsDownAndKeepsABlockWhoseWayIsBlocked) {
    const json dispenser = Button({3, 1, 3}, json::array(), {E, W}, 3);
    Load(Layout({dispenser}, json::array(), {{1, {6, 0, 6}}}));
    json d = Dump();
    EXPECT_EQ(d["buttons"][0]["waiting"], 6);
    EXPECT_EQ(d["buttons"][0]["counter"], "3");
    Run("tap 3 3\nidle");
    d = Dump();
    EXPECT_EQ(d["buttons"][0]["counter"], "2");
    EXPECT_EQ(d["buttons"][0]["waiting"], 4);
    EXPECT_EQ(BlockPositions(d), (std::vector<json>{{4, 1, 3}, {2, 1, 3}}));

    // The East way blocked by a button: only West blocks come out; the counter still counts.
    Load(Layout({dispenser, Button({4, 1, 3}, json::array())}, json::array(), {{1, {6, 0, 6}}}));
    for (const char* expected : {"2", "1", ""}) {
        Run("tap 3 3\nidle");
        EXPECT_EQ(Dump()["buttons"][0]["counter"], expected);
    }
    d = Dump();
    EXPECT_EQ(d["buttons"][0]["waiting"], 3);
    // Pushed on by each dispense, the West blocks form a row.
    EXPECT_EQ(BlockPositions(d), (std::vector<json>{{0, 1, 3}, {1, 1, 3}, {2, 1, 3}}));
    EXPECT_EQ(d["state"], "Gaming"); // a dispenser that still holds blocks never fails the level
}

TEST_F(BoardTest, DispensingOntoABlockPushesItOneCell) {
    Load(Layout({Button({3, 1, 3}, json::array(), {E}, 1)}, {{4, 1, 3}}, {{1, {6, 0, 6}}}));
    Run("tap 3 3\nwait 0.1");
    json d = Dump();
    EXPECT_TRUE(d["blocks"][0]["moving"]); // 0.15 s when a block is in the way
    Run("wait 0.1");
    d = Dump();
    EXPECT_EQ(BlockPositions(d), (std::vector<json>{{5, 1, 3}, {4, 1, 3}}));
    EXPECT_FALSE(d["blocks"][0]["moving"]);
}

TEST_F(BoardTest, TwoPusherBodiesCoverTheirCells) {
    struct Case {
        const char* name;
        List pushers;
        json cells;
    };
    const std::vector<Case> cases = {
        {"two North: along x", {Pusher({2, 1, 2}, N), Pusher({3, 1, 2}, N)}, {{2, 1, 2}, {3, 1, 2}}},
        {"two East: along z", {Pusher({2, 1, 2}, E), Pusher({2, 1, 3}, E)}, {{2, 1, 2}, {2, 1, 3}}},
        {"North and South: single", {Pusher({2, 1, 2}, N), Pusher({2, 1, 2}, S)}, {{2, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Layout({Button({2, 1, 2}, c.pushers)}, json::array(), {{1, {6, 0, 6}}}));
        EXPECT_EQ(Dump()["buttons"][0]["cells"], c.cells);
    }
    // A horizontal two-North body pushes the block in front of each record in one release.
    Load(Layout({Button({2, 1, 2}, {Pusher({2, 1, 2}, N), Pusher({3, 1, 2}, N, 2)})}, {{2, 1, 3}, {3, 1, 3}},
                {{1, {6, 0, 6}}}));
    // The body's second cell is a button cell too: tapping it presses the same button.
    Run("tap 3 2\nidle");
    json d = Dump();
    EXPECT_EQ(BlockPositions(d), (std::vector<json>{{2, 1, 4}, {3, 1, 5}}));
    int pushSounds = 0;
    for (const auto& s : d["sounds"])
        pushSounds += s == "slid2-pitched_up";
    EXPECT_EQ(pushSounds, 1);
}

TEST_F(BoardTest, CameraCentresOnEachLevel) {
    Load(Layout({Button({1, 1, 1}, json::array())}, {{5, 1, 1}}, {{1, {3, 0, 3}}}));
    double x1 = Dump()["camera"][0];
    EXPECT_NEAR(x1, 3.0, 1e-3);
    Load(Layout({Button({0, 1, 1}, json::array())}, {{2, 1, 1}}, {{1, {1, 0, 3}}}));
    json cam = Dump()["camera"];
    EXPECT_NEAR(double(cam[0]), 1.0, 1e-3);
    // y and z come from the start-up position.
    Load(Layout({Button({6, 1, 1}, json::array())}, {{6, 1, 2}}, {{1, {6, 0, 3}}}));
    json cam2 = Dump()["camera"];
    EXPECT_NEAR(double(cam2[0]), 6.0, 1e-3);
    EXPECT_EQ(cam2[1], cam[1]);
    EXPECT_EQ(cam2[2], cam[2]);
}

TEST_F(BoardTest, TouchesAreDroppedInTheResultState) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({0, 1, 5}, {Pusher({0, 1, 5}, E)})},
                {{1, 1, 3}, {1, 1, 5}}, {{1, {2, 0, 3}}}));
    Run("tap 0 3\nwait 0.9"); // the hole is full: the level has ended, its success routine runs
    ASSERT_EQ(Dump()["state"], "Result");
    Run("tap 0 5\nwait 0.3");
    json d = Dump();
    EXPECT_EQ(d["blocks"][1]["pos"], json({1, 1, 5}));
    for (const auto& s : d["sounds"])
        EXPECT_NE(s, "buttonClickyDown");
}

TEST_F(BoardTest, TheRayHitsAButtonsChildAndTheSearchWalksUp) {
    Load(Layout({Button({3, 1, 3}, {Pusher({3, 1, 3}, N)})}, {{3, 1, 4}}, {{1, {6, 0, 6}}}));
    GamePlay* game = GamePlay::Instance();
    engine::Vector2 p = app::ScreenPointOfCell(3, 3);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(game->GameCamera->ScreenPointToRay(p), hit,
                                         engine::Physics::Infinity, game->ButtonMask));
    auto* button = hit.HitTransform->GetGameObject()->GetComponentInParent<ButtonPusherView>();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(hit.HitTransform, button->GetTransform()); // the collider sits on a body below the button
    Run("tap 3 3\nidle");
    EXPECT_EQ(Dump()["blocks"][0]["pos"], json({3, 1, 5}));
}

TEST_F(BoardTest, AReleaseAfterTheBoardWasRebuiltIsDropped) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}}));
    Run("down 0 3");
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}}));
    Run("frames 2\nup\nidle");
    EXPECT_EQ(Dump()["blocks"][0]["pos"], json({1, 1, 3}));
}

TEST_F(BoardTest, TheOldBoardsMovesNeverActOnTheNextBoard) {
    // A new layout loaded in each frame around the end of a push into a hole and of the drop: the
    // old block's move ends fall in the load's frame, before the old board is destroyed.
    const json intoHole = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}});
    // The same hole, and a block no button can move: a board that is neither won nor lost.
    const json next = Layout({Button({0, 1, 3}, json::array())}, {{5, 1, 5}}, {{1, {2, 0, 3}}});
    for (int frames : {12, 13, 14, 15, 48, 49, 50, 51}) {
        SCOPED_TRACE(frames);
        Load(intoHole);
        Run("tap 0 3\nframes " + std::to_string(frames));
        Dump(); // forget the old board's sounds
        Load(next);
        Run("wait 2");
        json d = Dump();
        EXPECT_EQ(d["holes"][0]["count"], 0);
        EXPECT_FALSE(d["holes"][0]["full"]);
        EXPECT_EQ(d["state"], "Gaming");
        EXPECT_EQ(d["sounds"], json::array());
    }
}

class FrameRateTest : public SimTest, public ::testing::WithParamInterface<double> {
protected:
    FrameRateTest() : SimTest(GetParam()) {}
};

TEST_P(FrameRateTest, BeltAndDropTimingsHoldAtEveryFrameRate) {
    Load(Layout({Button({1, 1, 2}, {Pusher({1, 1, 2}, N)})}, {{1, 1, 3}}, {{1, {3, 0, 4}}},
                {{1, {1, 0, 4}}, {1, {2, 0, 4}}}));
    Run("tap 1 2");
    // 0.25 s push, two 0.5 s belt steps, then the drop.
    Run("wait 1.2");
    EXPECT_EQ(Dump()["blocks"][0]["pos"], json({3, 1, 4}));
    Run("wait 0.1");
    EXPECT_EQ(Dump()["blocks"][0]["pos"], json({3, 0, 4}));
    Run("idle");
    EXPECT_EQ(Dump()["state"], "Result");
}

INSTANTIATE_TEST_SUITE_P(Fps, FrameRateTest, ::testing::Values(30.0, 60.0, 144.0));

} // namespace
} // namespace bp::testing

namespace bp::testing {
namespace {

TEST_F(BoardTest, ButtonSoundsReallyPlayAndEnd) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}}));
    auto* backend = dynamic_cast<engine::NullAudioBackend*>(&engine::AudioSystem::Current()->Backend());
    ASSERT_NE(backend, nullptr);
    size_t before = backend->PlayingCount(); // the belt source may hold a voice
    Run("tap 0 3");
    EXPECT_GE(backend->PlayingCount(), before + 3); // click down, click up, push
    Run("wait 3");
    EXPECT_EQ(backend->PlayingCount(), before); // short clips end on their own
}

} // namespace
} // namespace bp::testing
