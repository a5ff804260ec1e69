// Routines and delayed calls: waits in scaled and real time, stopping with the component.
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/engine/SceneTest.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Runs routines and delayed calls on a World that is stepped by hand, so the waits below are
// compared with known frame times. A test starts work on the host component, moves time with
// Frame, RunFrames or Advance, and then checks counters or logs that the work wrote by reference.
// Time scale and clock are static state outside the World, so tests that hold time or fix the
// clock put the normal setting back.
class Host : public Component {};

struct RoutineTest : test::SceneTest {
    Host* host = scene.CreateObject("host")->AddComponent<Host>();
};

// The log's size shows the stage: 1 while suspended, 2 once resumed. It is held by reference, so
// the vector must live as long as the routine can still resume.
Routine Steps(std::vector<double>& log, bool real, double wait) {
    log.push_back(Time::UnscaledTime());
    if (real)
        co_await RealSeconds(wait);
    else
        co_await Seconds(wait);
    log.push_back(Time::UnscaledTime());
}

TEST_F(RoutineTest, StartRunsUpToTheFirstWaitAndResumesOnTheFirstFrameAtOrAfterIt) {
    std::vector<double> log;
    world.Frame();
    host->StartRoutine(Steps(log, false, 0.25));
    ASSERT_EQ(log.size(), 1u); // ran synchronously to the wait
    // 0.25 s is 15 frames of 1/60 s. This advances 14 of them, leaving the wait one frame short;
    // the Frame below completes it.
    world.Advance(0.25 - 1.0 / 60);
    EXPECT_EQ(log.size(), 1u);
    world.Frame();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NEAR(log[1] - log[0], 0.25, 1e-9);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    std::vector<double> scaled, real;
    host->StartRoutine(Steps(scaled, false, 0.5));
    host->StartRoutine(Steps(real, true, 0.5));
    // Both routines have already run to their wait, so the scale changes while they are suspended.
    Time::SetTimeScale(0);
    world.Advance(1.0);
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    Time::SetTimeScale(1);
    // No scaled time passed during the hold, so the whole 0.5 s is still owed; 0.55 covers it.
    world.Advance(0.55);
    EXPECT_EQ(scaled.size(), 2u);
}

TEST_F(RoutineTest, WaitOfZeroSecondsAndNextFrameResumeOnTheNextFrame) {
    int step = 0;
    // The captures live in the lambda object, not in the coroutine frame, so the lambda must be a
    // named local that outlasts the routine.
    auto routine = [&]() -> Routine {
        co_await Seconds(0);
        step = 1;
        co_await NextFrame();
        step = 2;
    };
    host->StartRoutine(routine());
    // Even a zero wait suspends; it does not fall through within StartRoutine.
    EXPECT_EQ(step, 0);
    world.Frame();
    EXPECT_EQ(step, 1);
    world.Frame();
    EXPECT_EQ(step, 2);
}

TEST_F(RoutineTest, StoppedByDestroyAndByDeactivationAndNeverResumed) {
    int resumed = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++resumed;
        }
    };
    host->StartRoutine(forever());
    world.RunFrames(2);
    EXPECT_EQ(resumed, 2);
    host->GetGameObject()->SetActive(false);
    world.RunFrames(2);
    EXPECT_EQ(resumed, 2);
    // Deactivation removes the routine instead of pausing it.
    EXPECT_FALSE(scene.HasRoutines());

    host->GetGameObject()->SetActive(true);
    host->StartRoutine(forever());
    world.Frame();
    // One step, from 2 to 3, shows that only the new routine runs; had reactivation revived the
    // old one, the count would be 4.
    EXPECT_EQ(resumed, 3);
    Destroy(host->GetGameObject());
    world.RunFrames(3); // destroyed at the end of the first of these frames
    EXPECT_EQ(resumed, 4);
    EXPECT_FALSE(scene.HasRoutines());
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    bool ran = false;
    auto r = [&]() -> Routine {
        ran = true;
        co_return;
    };
    host->GetGameObject()->SetActive(false);
    // The id 0 means that nothing was started, and the body does not run even up to its first
    // wait.
    EXPECT_EQ(host->StartRoutine(r()), 0u);
    EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndAwaitAChild) {
    std::vector<int> order;
    auto child = [&]() -> Routine {
        order.push_back(1);
        co_await NextFrame();
        order.push_back(2);
    };
    auto parent = [&]() -> Routine {
        co_await child();
        order.push_back(3);
        // Called from inside the routine being stopped: the body continues to its next suspension
        // and is not resumed after it, so 99 is missing from the order.
        host->StopAllRoutines();
        co_await NextFrame();
        order.push_back(99);
    };
    host->StartRoutine(parent());
    world.RunFrames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(scene.HasRoutines());
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdate) {
    struct Late : Component {
        std::vector<std::string>* Log;
        void LateUpdate() override { Log->push_back("late"); }
    };
    std::vector<std::string> log;
    scene.CreateObject("l")->AddComponent<Late>()->Log = &log;
    // The component may log in this frame too; clearing afterwards leaves only entries from the
    // frame under test.
    world.Frame();
    log.clear();
    auto r = [&]() -> Routine {
        co_await NextFrame();
        log.push_back("next");
        co_await EndOfFrame();
        log.push_back("end");
    };
    host->StartRoutine(r());
    // One frame yields all three entries: NextFrame resumes before LateUpdate, and EndOfFrame
    // later in that same frame.
    world.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"next", "late", "end"}));
}

TEST_F(RoutineTest, DelayedCallsRunOnceCancelByNameAndDieWithTheComponent) {
    int a = 0, b = 0;
    host->Invoke("A", 1.0f, [&] { ++a; });
    // A second call under the same name is added; it does not replace the first.
    host->Invoke("A", 2.0f, [&] { ++a; });
    host->Invoke("B", 0.5f, [&] { ++b; });
    EXPECT_TRUE(host->IsInvoking("A"));
    world.Advance(0.6);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(host->IsInvoking("B"));
    host->CancelInvoke("A"); // cancels both pending calls of that name
    world.Advance(3);
    EXPECT_EQ(a, 0);

    host->Invoke("A", 1.0f, [&] { ++a; });
    host->GetGameObject()->SetActive(false); // survives deactivation
    world.Advance(1.1);
    EXPECT_EQ(a, 1);
    host->GetGameObject()->SetActive(true);
    host->Invoke("A", 1.0f, [&] { ++a; });
    // Removes only the component while a call is pending. Two seconds pass its 1 s delay, yet the
    // count stays at 1.
    Destroy(host);
    world.Advance(2);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(scene.HasPendingInvokes());
}

TEST_F(RoutineTest, DelayedCallsHoldAtTimeScaleZero) {
    int n = 0;
    host->Invoke("DoFail", 1.0f, [&] { ++n; });
    Time::SetTimeScale(0);
    world.Advance(5);
    EXPECT_EQ(n, 0);
    Time::SetTimeScale(1);
    world.Advance(1.0);
    EXPECT_EQ(n, 1);
}

TEST(TimeTest, FrameDeltaIsClampedAndScaled) {
    World world;
    // The stall is cut to 0.1 s for DeltaTime, while real time counts the full 0.5 s.
    world.Frame(0.5); // a stall
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.5, 1e-9);
    Time::SetTimeScale(0.5f);
    world.Frame(0.02);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
    EXPECT_EQ(Time::FrameCount(), 2u);
}

TEST(ClockTest, FixedClockCanFollowTheFramesAndGivesCalendarParts) {
    Clock::SetFixed(DateTime{2026, 12, 31, 23, 59, 59.25}, true);
    EXPECT_EQ(Clock::Now().Millisecond(), 250);
    {
        World world;
        // 23:59:59.25 plus one second is 00:00:00.25 on the first of January, so every calendar
        // part rolls over. The clock keeps that time after the World is gone.
        world.Advance(1.0);
    }
    DateTime now = Clock::Now();
    EXPECT_EQ(now.Year, 2027);
    EXPECT_EQ(now.Month, 1);
    EXPECT_EQ(now.Day, 1);
    EXPECT_EQ(now.Hour, 0);
    EXPECT_EQ(now.DayOfWeek(), 5); // a Friday
    Clock::UseSystem();
}

} // namespace
