// The revive through the real scene: a watched video takes a stuck board back to the latest
// position of the attempt from which the solver can still win (the one before the last press, or
// further back), with a short rewind of the blocks; the board fails again when stuck again, and
// the fail screen offers the revive once more.

#include "FakeAds.h"
#include "SimFixture.h"

#include <algorithm>

namespace bp::testing {
namespace {

class ReviveTest : public FakeAdsFirst, public SimTest {
protected:
    ReviveTest() {
        FakeVideoNetwork::Ready = true;
        Run("level 9");
    }
    // Presses, until the board is stuck and the fail screen shows.
    void PlayUntilStuck(const std::string& taps) {
        Run(taps + "\nidle\nwait 1.5");
        json d = Dump();
        ASSERT_EQ(d["result"], "fail");
        ASSERT_TRUE(Has(d["screens"], "FailScreen"));
        ASSERT_TRUE(Has(d["ui"], "ReviveButton"));
    }
    json Revive() {
        Run("click ReviveButton\nwait 0.2");
        json d = Dump();
        EXPECT_EQ(d["state"], "Gaming");
        return d;
    }
};

// Block (3, 3): pushed east by (2, 3) into its hole; pushed north by (3, 2) onto (3, 4), where
// nothing can push it. (5, 4) drops block (5, 5) into the hole north of it, a press the solver
// keeps: after it, (3, 2) leaves the board stuck.
json OneWrongPress() {
    return Layout({Button({2, 1, 3}, {Pusher({2, 1, 3}, E)}), Button({3, 1, 2}, {Pusher({3, 1, 2}, N)}),
                   Button({5, 1, 4}, {Pusher({5, 1, 4}, N)})},
                  {{3, 1, 3}, {5, 1, 5}}, {{1, {4, 0, 3}}, {1, {5, 0, 6}}});
}

TEST_F(ReviveTest, AStuckBoardGoesBackToTheLatestPositionThatCanStillBeWon) {
    struct Case {
        const char* name;
        json level;
        std::string taps;
        std::string sameTapsUndone; // played on a fresh board: the position the revive gives
        size_t steps;               // presses kept after the revive
    };
    const std::vector<Case> cases = {
        {"the position before the last press", OneWrongPress(), "tap 5 4\nidle\ntap 3 2", "tap 5 4", 1},
        {"further back: the start", RowLevel(), "tap 3 2\nidle\ntap 1 3\nidle\ntap 3 2", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.level);
        Run(c.sameTapsUndone + "\nidle");
        const json expected = Dump()["blocks"];
        Load(c.level);
        PlayUntilStuck(c.taps);
        json d = Revive();
        EXPECT_TRUE(std::any_of(d["blocks"].begin(), d["blocks"].end(), [](const json& b) {
            return b["moving"].get<bool>();
        })) << "the blocks rewind";
        Run("idle");
        d = Dump();
        EXPECT_EQ(d["blocks"], expected);
        EXPECT_EQ(d["undo"], c.steps);
        EXPECT_EQ(AskSolver().Answer, HintAnswer::Button) << "the level can be won from here";
    }
}

TEST_F(ReviveTest, ARevivedBoardFailsAgainWhenStuckAgainAndTheOfferComesBack) {
    Load(OneWrongPress());
    PlayUntilStuck("tap 5 4\nidle\ntap 3 2");
    Revive();
    Run("idle\nwait 1.5");
    ASSERT_EQ(Dump()["result"], "") << "a board that can be won does not fail";
    PlayUntilStuck("tap 3 2");
    // And once more: the fail screen offers the revive each time.
    Revive();
    Run("idle\ntap 2 3\nidle\nwait 1.5");
    EXPECT_EQ(Dump()["result"], "success");
}

} // namespace
} // namespace bp::testing
