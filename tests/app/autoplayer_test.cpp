// The autoplayer of measured runs taps the board's buttons in turn on its schedule, at points the
// game takes for those buttons.
#include "SimFixture.h"
#include "app/sim/AutoPlayer.h"

namespace bp::testing {
namespace {

TEST_F(SimTest, TheAutoPlayerTapsTheButtonsInTurnOnItsSchedule) {
    // Two buttons, each pushing its own block into its own hole: two taps on the right cells win.
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({0, 1, 6}, {Pusher({0, 1, 6}, E)})},
                {{1, 1, 3}, {1, 1, 6}}, {{1, {2, 0, 3}}, {1, {2, 0, 6}}}));
    app::AutoPlayer player;
    struct Step {
        double until; // seconds into the run
        int taps;
        std::vector<bool> full; // the holes
    };
    double t = 0;
    for (const Step& s :
         {Step{0.45, 0, {false, false}}, Step{1.0, 1, {true, false}}, Step{1.6, 2, {true, true}}}) {
        for (; t < s.until; t += 1.0 / 60) {
            player.Frame(t);
            runner.AdvanceFrames(1);
        }
        EXPECT_EQ(player.Taps(), s.taps) << "at " << s.until << " s";
        json d = Dump();
        for (size_t i = 0; i < s.full.size(); ++i)
            EXPECT_EQ(d["holes"][i]["full"], s.full[i])
                << "hole " << i << " at " << s.until << " s: " << d.dump();
    }
    Run("idle");
    EXPECT_EQ(Dump()["result"], "success");
}

} // namespace
} // namespace bp::testing
