// The board's finer rules, each pinned where a slip would go unseen in play: how long each move
// takes, when a hole counts its block, which boards fail, what a second release does, the push
// sound's spacing, the tutorial's levels and its hand, the belt sound and the start-up reports.
#include "SimFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Guide.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

namespace bp::testing {
namespace {

// The board tests put a small layout into the simulated game with Load, drive it with script lines
// through Run and read the outcome from the JSON that Dump returns. Time is counted in frames,
// sixty to a second, so a duration can be checked to within a frame. Where a board test compares
// cases, it loads the layout again for each one, so blocks moved by one case do not carry over.
// The tutorial and start-up tests need no layout: one switches levels by script, the other makes a
// runner of its own.
struct BoardTimingTest : SimTest {
    // Frames after a tap until block `index` stops moving (at most two seconds).
    int FramesUntilRest(size_t index) {
        // The frame runs before the look, so the smallest result is 1, even for a block that was
        // already at rest.
        for (int frame = 1; frame <= 120; ++frame) {
            Run("frames 1");
            if (!Dump()["blocks"][index]["moving"]) return frame;
        }
        // Still moving after 120 frames. The shortest time expected below is 6 frames, so -1 falls
        // outside the tolerance and fails the comparison.
        return -1;
    }
    // Counts the entries equal to the whole of `item`, not those that merely contain it; an empty
    // list gives 0.
    int Count(const json& list, const char* item) {
        int n = 0;
        for (const auto& s : list)
            n += s == item;
        return n;
    }
};

TEST_F(BoardTimingTest, EachMoveTakesItsTime) {
    struct Case {
        const char* name;
        json layout;
        std::string tap;
        size_t block; // the block to watch
        double seconds;
    };
    const json pushEast = Button({0, 1, 3}, {Pusher({0, 1, 3}, E)});
    // The second case is the push's 0.25 s plus 0.6 s of falling. A block dispensed onto a board
    // without blocks is watched as index 0; beside the one already lying at (4,1,3) it is index 1.
    const std::vector<Case> cases = {
        {"a push", Layout({pushEast}, {{1, 1, 3}}), "tap 0 3", 0, 0.25},
        {"a push and the drop into a hole", Layout({pushEast}, {{1, 1, 3}}, {{1, {2, 0, 3}}}), "tap 0 3", 0,
         0.85},
        {"a dispense into a free cell", Layout({Button({3, 1, 3}, json::array(), {E}, 1)}, json::array()),
         "tap 3 3", 0, 0.1},
        {"a dispense into a block", Layout({Button({3, 1, 3}, json::array(), {E}, 1)}, {{4, 1, 3}}),
         "tap 3 3", 1, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.layout);
        Run(c.tap);
        int frames = FramesUntilRest(c.block);
        // In frames the four times are 15, 51, 6 and 9, and one frame either way is accepted.
        EXPECT_NEAR(frames, c.seconds * 60, 1.0);
    }
}

TEST_F(BoardTimingTest, AHoleCountsItsBlockWhenTheDropStarts) {
    // One block cannot fill both holes, so the hole at (6,0,6) stays empty and the board is not
    // yet complete when the first one fills.
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}, {1, {6, 0, 6}}}));
    Run("tap 0 3\nwait 0.3"); // the push has ended, the drop runs until 0.85 s
    json d = Dump();
    // Without this the counts below could be read after the drop had ended, and would say nothing
    // about when the hole counted.
    ASSERT_TRUE(d["blocks"][0]["moving"]);
    EXPECT_EQ(d["holes"][0]["count"], 1);
    EXPECT_TRUE(d["holes"][0]["full"]);
}

TEST_F(BoardTimingTest, OnlyABoardThatCanNoLongerBeWonFails) {
    struct Case {
        const char* name;
        json layout;
        std::string taps;
        const char* state; // two seconds after the last move
    };
    const json pushA = Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}),
               pushB = Button({0, 1, 5}, {Pusher({0, 1, 5}, E)});
    // In the belt case the first tap pushes a block from (2,1,2) to (2,1,3), above the belt, where
    // the button at (3,1,3) stands in its way; the second tap then makes another block stop. In
    // the last case the block stops at (2,1,3), three cells short of the hole at (5,0,3), and the
    // only pusher cannot move it further.
    const std::vector<Case> cases = {
        // Every block lies in a hole that holds it, one hole only half full: the board waits.
        {"blocks in a full and a half-full hole",
         Layout({pushA, pushB}, {{1, 1, 3}, {1, 1, 5}}, {{1, {2, 0, 3}}, {2, {2, 0, 5}}}),
         "tap 0 3\nidle\ntap 0 5\nidle", "Gaming"},
        // A block held on a belt by a button still counts as movable when another block stops.
        {"a block held on a belt",
         Layout({Button({2, 1, 1}, {Pusher({2, 1, 1}, N)}), Button({3, 1, 3}, json::array()), pushB},
                {{2, 1, 2}, {1, 1, 5}}, {{1, {6, 0, 6}}}, {{1, {2, 0, 3}}}),
         "tap 2 1\nwait 1\ntap 0 5\nidle", "Gaming"},
        {"a block stuck off every hole", Layout({pushA}, {{1, 1, 3}}, {{1, {5, 0, 3}}}), "tap 0 3\nidle",
         "Result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.layout);
        Run(c.taps + "\nwait 2");
        EXPECT_EQ(Dump()["state"], c.state);
    }
}

TEST_F(BoardTimingTest, PushesGoByLengthAndAReleaseDuringAPushDoesNotPush) {
    struct Case {
        const char* name;
        json layout;
        std::string taps;
        size_t block;
        json expected;
    };
    // Length is the distance pushed and width the breadth of the pusher: from (1,1,3), length 2
    // ends at (3,1,3), while length 1 with width 2 still ends at (2,1,3).
    auto pusher = [](int length, int width) {
        return Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E, length, width)})}, {{1, 1, 3}},
                      {{1, {6, 0, 6}}});
    };
    const json two =
        Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({0, 1, 5}, {Pusher({0, 1, 5}, E)})},
               {{1, 1, 3}, {1, 1, 5}}, {{1, {6, 0, 6}}});
    // A push lasts 15 frames, so a tap 5 frames after the first falls inside it and the second
    // block stays at (1,1,5). Once the board is idle the same tap moves that block to (2,1,5).
    const std::vector<Case> cases = {
        {"length 2, width 1", pusher(2, 1), "tap 0 3\nidle", 0, {3, 1, 3}},
        {"length 1, width 2", pusher(1, 2), "tap 0 3\nidle", 0, {2, 1, 3}},
        {"another button released while the push runs",
         two,
         "tap 0 3\nframes 5\ntap 0 5\nidle",
         1,
         {1, 1, 5}},
        {"another button released after the push", two, "tap 0 3\nidle\ntap 0 5\nidle", 1, {2, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.layout);
        Run(c.taps);
        EXPECT_EQ(Dump()["blocks"][c.block]["pos"], c.expected);
    }
}

TEST_F(BoardTimingTest, PushSoundsAreSpacedByMoreThanAThirdOfASecond) {
    struct Case {
        int framesApart;
        int sounds;
    };
    // Even the closest pair, 19 frames apart, is further apart than a 15-frame push, so the second
    // tap comes after the first push has ended. The change lies between 21 frames, one sound, and
    // 22, two.
    for (const Case& c : {Case{19, 1}, Case{20, 1}, Case{21, 1}, Case{22, 2}, Case{30, 2}}) {
        SCOPED_TRACE(c.framesApart);
        Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({0, 1, 5}, {Pusher({0, 1, 5}, E)})},
                    {{1, 1, 3}, {1, 1, 5}}, {{1, {6, 0, 6}}}));
        Dump();
        // The script waits one frame less than the wanted distance, counting the tap itself as a
        // frame: for 22 it waits 21.
        Run("tap 0 3\nframes " + std::to_string(c.framesApart - 1) + "\ntap 0 5\nidle");
        EXPECT_EQ(Count(Dump()["sounds"], "slid2-pitched_up"), c.sounds);
    }
}

TEST_F(BoardTimingTest, TheTutorialGuidesTheFirstThreeLevels) {
    for (int level : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(level);
        Run("level " + std::to_string(level) + "\nframes 1");
        Guide* guide = UIManager::Instance()->GameScreen->Guide.Get();
        ASSERT_NE(guide, nullptr);
        // The guide object exists on levels 4 and 5 too; it is switched off there, not removed.
        EXPECT_EQ(guide->GetGameObject()->ActiveSelf(), level <= 3);
    }
}

TEST_F(BoardTimingTest, AReleaseWhileBlocksMoveDoesNotFollowTheHand) {
    json layout =
        Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({0, 1, 5}, {Pusher({0, 1, 5}, E)})},
               {{1, 1, 3}, {1, 1, 5}}, {{1, {6, 0, 6}}});
    layout["HintData"] = List{{0, 1, 3}, {0, 1, 5}};
    Load(layout); // on level 1, the tutorial's
    const Guide& hand = *UIManager::Instance()->GameScreen->Guide.Get();
    ASSERT_EQ(hand.Pending().size(), 2u);
    Run("tap 0 3\ntap 0 5"); // the second while the first push still runs
    ASSERT_EQ(hand.Pending().size(), 1u);
    EXPECT_EQ(hand.Pending().front(), Vector3Int(0, 1, 5));
    Run("idle\ntap 0 5");
    EXPECT_TRUE(hand.Pending().empty());
    EXPECT_FALSE(hand.GetGameObject()->ActiveSelf());
}

TEST_F(BoardTimingTest, TheBeltSoundStopsWhenARiderLeavesTheBelts) {
    struct Case {
        const char* name;
        List holes;
    };
    // A belt at (1, 4) carries the block East onto (2, 4): plain floor, or a hole there.
    for (const Case& c :
         {Case{"onto the floor", {{1, {6, 0, 6}}}}, Case{"into a hole", {{1, {2, 0, 4}}, {1, {6, 0, 6}}}}}) {
        SCOPED_TRACE(c.name);
        Load(Layout({Button({1, 1, 2}, {Pusher({1, 1, 2}, N)})}, {{1, 1, 3}}, c.holes, {{1, {1, 0, 4}}}));
        Run("tap 1 2\nwait 0.3");
        engine::AudioSource* belt = GamePlay::Instance()->BeltAudioSource.Get();
        ASSERT_NE(belt, nullptr);
        EXPECT_TRUE(belt->IsPlaying());
        Run("idle");
        EXPECT_FALSE(belt->IsPlaying());
    }
}

TEST_F(BoardTimingTest, AResetStopsTheBeltSound) {
    Load(Layout({Button({1, 1, 2}, {Pusher({1, 1, 2}, N)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}},
                {{1, {1, 0, 4}}, {1, {2, 0, 4}}, {1, {3, 0, 4}}}));
    // The push takes 0.25 s to bring the block over the first belt cell, which leaves about 0.35 s
    // of belt travel before the sound is checked.
    Run("tap 1 2\nwait 0.6");
    engine::AudioSource* belt = GamePlay::Instance()->BeltAudioSource.Get();
    ASSERT_NE(belt, nullptr);
    ASSERT_TRUE(belt->IsPlaying());
    // This layout has no belts. The source was fetched before the reset and is asked again after
    // it, so it has to outlive the board.
    Load(Layout({Button({1, 1, 2}, json::array())}, {{5, 1, 5}}, {{1, {6, 0, 6}}}));
    EXPECT_FALSE(belt->IsPlaying());
}

TEST_F(BoardTimingTest, TheStartReportsTheLevelsProgressionBeforeTheHomepage) {
    app::ScenarioRunner fresh;
    fresh.App().Frame();
    json events = fresh.Dump()["analytics"];
    // Stops the test before the two lookups when fewer events were recorded, and prints what was
    // there.
    ASSERT_GE(events.size(), 2u) << events.dump();
    EXPECT_EQ(events[0], "progression:start:game:level:1");
    EXPECT_EQ(events[1], "design:homepage:enter");
}

} // namespace
} // namespace bp::testing
