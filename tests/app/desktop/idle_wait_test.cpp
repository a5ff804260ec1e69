// The desktop's wait while nothing is drawn: never past the game's next timer (or a frame, when the
// timer is nearer), never a spin, never so long that the engine's clamp of a frame's game time
// would hold game time back; and the real game ticked as the play loop ticks it reports a stuck
// board's loss when a game ticked every frame does, having drawn nothing while it waited.
#include "app/desktop/IdleWait.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/flow/GamePlay.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>

namespace bp::testing {
namespace {

using app::IdleWaitSeconds;

TEST(IdleWaitTest, WaitsUntilTheNextTimerButAtLeastAFrameAndUnderTheClampOfGameTime) {
    const double none = std::numeric_limits<double>::infinity();
    for (double period : {1.0 / 60, 1.0 / 144}) {
        for (double untilTimer :
             {none, 30.0, 1.0, 0.5, 0.095, 0.09, 0.05, 0.02, 1.0 / 60, 0.01, 0.001, 0.0}) {
            SCOPED_TRACE("timer in " + std::to_string(untilTimer) + " s, frames of " +
                         std::to_string(period));
            const double wait = IdleWaitSeconds(untilTimer, period);
            EXPECT_LE(wait, std::max(untilTimer, period)) << "slept past the timer";
            EXPECT_GE(wait, period) << "an overdue timer must not make the loop spin";
            EXPECT_LT(wait, double(engine::Time::MaximumDeltaTime()))
                << "game time would fall behind the clock";
            if (untilTimer >= period && untilTimer <= app::kIdleStep) {
                EXPECT_DOUBLE_EQ(wait, untilTimer) << "woke before the timer was due";
            }
        }
    }
}

struct IdleLoopTest : ::testing::Test {
    static constexpr double kPeriod = 1.0 / 60;

    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string line, error;
        for (int n = 1; std::getline(in, line); ++n)
            ASSERT_TRUE(runner.RunLine(line, n, out, error)) << error;
    }

    // Plays a push that leaves the board stuck, then ticks the game as the desktop's play loop
    // does: a frame period after a drawn frame, else the idle wait. Answers the real seconds
    // from the push until the level is lost; `undrawnWaits` counts the waits in between.
    double SecondsUntilTheLoss(bool idleWaits, int& undrawnWaits) {
        // One arm pushes the only block east, past every hole.
        const char* layout = R"({"ButtonData": [{"Charges": 0, "Dispensers": [], "Position": [0, 1, 3],
            "Pushers": [{"Width": 1, "Length": 1, "Direction": [1, 0, 0], "Position": [0, 1, 3]}]}],
            "PushablesData": [{"Position": [1, 1, 3]}], "ConsumerData": [{"Amount": 1, "Position": [6, 0, 6]}],
            "DispenserData": [], "BeltData": [], "HintData": []})";
        std::string error;
        Run("level 12");
        EXPECT_TRUE(runner.LoadLayoutText(layout, "stuck", error)) << error;
        Run("wait 2\ntap 0 3");
        engine::Scene& scene = runner.App().World().GetScene();
        double seconds = kPeriod, step = kPeriod;
        undrawnWaits = 0;
        while (GamePlay::Instance()->GameState != GameState::Result && seconds < 5) {
            if (idleWaits && !engine::Redraw::ThisFrame() && !engine::Redraw::Requested()) {
                const double untilTimer = scene.SecondsUntilTimerDue();
                step = IdleWaitSeconds(untilTimer, kPeriod);
                EXPECT_LE(step, std::max(untilTimer, kPeriod)) << "at " << seconds << " s";
                ++undrawnWaits;
            } else {
                step = kPeriod;
            }
            runner.App().Frame(step);
            seconds += step;
        }
        return seconds;
    }

    app::ScenarioRunner runner{app::SimOptions{1 / kPeriod, {}}};
    std::stringstream out;
};

TEST_F(IdleLoopTest, AStuckBoardIsReportedLostOnTimeWhileNothingIsDrawn) {
    int undrawn = 0;
    const double everyFrame = SecondsUntilTheLoss(false, undrawn);
    Run("restart");
    const double idle = SecondsUntilTheLoss(true, undrawn);
    EXPECT_GT(everyFrame, 1.0) << "the loss comes after the board has waited";
    EXPECT_NEAR(idle, everyFrame, kPeriod + 1e-9);
    EXPECT_GE(undrawn, 5) << "the board waited without drawing";
}

} // namespace
} // namespace bp::testing
