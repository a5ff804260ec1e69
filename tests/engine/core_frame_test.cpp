// The order of a frame's steps, the clamp on game time, and how a failing child routine ends.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Logs its moments; in its first Start it makes a sibling, and in its first Update it starts a
// next-frame and an end-of-frame routine and marks the victim.
class Recorder : public Component {
public:
    std::string Tag;
    Events* Log = nullptr;
    // Cleared after its first use, so the routines start once and the freed object is not touched
    // in later frames.
    GameObject* Victim = nullptr;
    // Stays false on the spawned sibling, so its own Start does not spawn another.
    bool Spawns = false;

protected:
    void Start() override {
        Log->push_back(Tag + ".Start");
        if (!Spawns) return;
        auto* spawned = GetGameObject()->AddComponent<Recorder>();
        // Setting the fields after AddComponent is early enough, because the new component's Start
        // waits for the next frame.
        spawned->Tag = "spawned";
        spawned->Log = Log;
    }
    void Update() override {
        Log->push_back(Tag + ".Update");
        if (!Victim) return;
        StartRoutine(Mark(*Log, NextFrame(), "routine.next"));
        StartRoutine(Mark(*Log, EndOfFrame(), "routine.endOfFrame"));
        Destroy(Victim);
        Victim = nullptr;
    }
    void LateUpdate() override { Log->push_back(Tag + ".LateUpdate"); }
    void OnDestroy() override { Log->push_back(Tag + ".OnDestroy"); }

    // The wait and the text are taken by value and so live in the coroutine's frame across the
    // suspension. The log is a reference and must outlive the routine.
    static Routine Mark(Events& log, detail::WaitAwaiter wait, std::string what) {
        co_await std::move(wait);
        log.push_back(what);
    }
};

TEST(FrameOrderTest, StepsRunInTheirOrderAndNewThingsWaitForTheNextFrame) {
    World world;
    Scene& scene = world.GetScene();
    Events log;
    auto make = [&](const char* tag) {
        auto* r = scene.CreateObject(tag)->AddComponent<Recorder>();
        r->Tag = tag;
        r->Log = &log;
        return r;
    };
    // Created before the victim, which puts "a" first in every phase of the frame.
    Recorder* a = make("a");
    a->Spawns = true;
    a->Victim = make("victim")->GetGameObject();
    log.clear();
    float value = 0;
    // Serves only to mark where tweens run in the frame: its setter logs each time it is called.
    Tweens::To<float>(
        nullptr, [&] { return value; },
        [&](float v) {
            value = v;
            log.push_back("tween");
        },
        1.f, 10.f);

    // The victim was marked during the updates, yet it still gets its Update and LateUpdate and
    // leaves after the end-of-frame routine. A next-frame routine resumes after the updates and
    // before the tweens.
    const std::vector<Events> frames = {
        // What a Start makes and what an Update starts wait for the next frame.
        {"a.Start", "victim.Start", "a.Update", "victim.Update", "tween", "a.LateUpdate", "victim.LateUpdate",
         "routine.endOfFrame", "victim.OnDestroy"},
        {"spawned.Start", "a.Update", "spawned.Update", "routine.next", "tween", "a.LateUpdate",
         "spawned.LateUpdate"},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        world.Frame();
        EXPECT_EQ(log, frames[i]);
        // Emptied after each frame so that every list is compared on its own.
        log.clear();
    }
}

TEST(TimeTest, OnlyGameTimeIsClampedRealAndUnscaledTimeKeepUp) {
    struct Case {
        double delta;
        float scale;
        float expectedGameDelta;
        int expectedFixedSteps; // 0.02 s each
    };
    // With 0.5 s the clamp gives 0.1, which is 0.1 / 0.02 = 5 steps. At half speed that becomes
    // 0.05: two steps with 0.01 left over. Scaling first would give 0.25, clamped to 0.1 and five
    // steps.
    const Case cases[] = {
        {0.016, 1.f, 0.016f, 0}, // below one fixed step: carried over
        {0.5, 1.f, 0.1f, 5},     // a stall: game time and the catch-up clamped
        {0.5, 0.5f, 0.05f, 2},   // clamped before scaling
        {2.0, 0.f, 0.f, 0},      // frozen game time
    };
    struct Counter : Component {
        int Steps = 0;
        void FixedUpdate() override { ++Steps; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // A new world for each case, because the totals below are expected to hold a single
        // frame's time.
        World world;
        auto* counter = world.GetScene().CreateObject("c")->AddComponent<Counter>();
        // A frame of zero length adds nothing to the clocks, so the totals afterwards equal the
        // measured frame alone.
        world.Frame(0); // starts the counter
        Time::SetTimeScale(c.scale);
        world.Frame(c.delta);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), c.expectedGameDelta);
        EXPECT_NEAR(Time::GameTime(), c.expectedGameDelta, 1e-6);
        EXPECT_EQ(counter->Steps, c.expectedFixedSteps);
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), static_cast<float>(c.delta));
        // Unscaled and real time take the full delta: 2.0 s count even while game time stands
        // still.
        EXPECT_NEAR(Time::UnscaledTime(), c.delta, 1e-9);
        EXPECT_NEAR(Time::RealtimeSinceStartup(), c.delta, 1e-9);
        // The scale is static and would otherwise carry over into the next case.
        Time::SetTimeScale(1);
    }
}

TEST(TimeTest, TimeRunsOnlyWhenNobodyHoldsIt) {
    TimeHold pause("pause");
    {
        World world;
        world.Frame(0);
        auto ad = std::make_unique<TimeHold>("ad");
        auto frame = [&] {
            double before = Time::GameTime();
            world.Frame(0.05);
            return Time::GameTime() - before;
        };
        pause.Take();
        ad->Take();
        ad->Take(); // one hold, however often it is taken
        EXPECT_EQ(Time::Holders(), (std::vector<std::string>{"pause", "ad"}));
        Time::SetTimeScale(1); // a level restarting under the holds does not release them
        EXPECT_EQ(Time::TimeScale(), 0.f);
        EXPECT_EQ(frame(), 0);
        ad->Release();
        EXPECT_EQ(Time::TimeScale(), 0.f) << "the pause still holds";
        EXPECT_EQ(frame(), 0);
        ad->Take();
        pause.Release();
        EXPECT_EQ(frame(), 0) << "the ad still holds";
        ad.reset(); // an owner that goes releases its hold
        EXPECT_FALSE(Time::IsHeld());
        EXPECT_NEAR(frame(), 0.05, 1e-9);
        Time::SetTimeScale(0.5f);
        EXPECT_NEAR(frame(), 0.025, 1e-9) << "the scale set comes back when nothing holds";
        Time::SetTimeScale(1);
        pause.Take();
    }
    // A new World starts unheld; a hold of the old one then releases nothing of the new.
    World next;
    EXPECT_FALSE(Time::IsHeld());
    TimeHold other("other");
    other.Take();
    pause.Release();
    EXPECT_EQ(Time::Holders(), (std::vector<std::string>{"other"}));
}

TEST(TimeTest, ARealTimeWaitKeepsUpWithTheWallClockOnSlowFrames) {
    World world;
    // An empty component, needed because a routine is started on one.
    struct Host : Component {};
    auto* host = world.GetScene().CreateObject("h")->AddComponent<Host>();
    int frames = 0;
    bool done = false;
    // The coroutine reaches its captures through the closure, so the closure is kept in a named
    // local that lives until the loop is done.
    auto wait = [&]() -> Routine {
        co_await RealSeconds(1.0);
        done = true;
    };
    host->StartRoutine(wait());
    // The limit of 20 ends the test if the wait never finishes. Clamped frames of 0.1 s would need
    // ten to reach a second.
    while (!done && frames < 20) {
        world.Frame(0.5); // two frames a second
        ++frames;
    }
    EXPECT_EQ(frames, 2); // a second of wall clock, not ten clamped frames
}

class Thrower : public Component {};

// The co_await makes this a coroutine on both paths, so even the immediate throw travels through
// the routine and not straight out of the call.
Routine FailingChild(bool waitFirst) {
    if (waitFirst) co_await NextFrame();
    throw std::runtime_error("child broke");
}

Routine Parent(bool waitFirst, bool catches, Events& log) {
    log.push_back("parent.begin");
    try {
        co_await FailingChild(waitFirst);
        // Expected in none of the cases: the child throws on both paths, so control goes to the
        // handler or out of the parent.
        log.push_back("parent.after-child");
    } catch (const std::runtime_error& e) {
        // Thrown on, the failure ends the parent here, which is why "parent.end" is absent from
        // the uncaught cases.
        if (!catches) throw;
        log.push_back(std::string("parent.caught:") + e.what());
    }
    // A further wait after the handler shows that a parent that caught the failure can still
    // suspend and resume.
    co_await NextFrame();
    log.push_back("parent.end");
}

TEST(RoutineFailureTest, AChildsFailureIsThrownIntoItsParentWhenOrNotItWaited) {
    struct Case {
        const char* name;
        Events expected;
        bool waitFirst;
        bool catches;
        bool logged;
    };
    const Events caught = {"parent.begin", "parent.caught:child broke", "parent.end"};
    const Case cases[] = {
        {"fails at once, not caught", {"parent.begin"}, false, false, true},
        {"fails after a wait, not caught", {"parent.begin"}, true, false, true},
        {"fails at once, caught", caught, false, true, false},
        {"fails after a wait, caught", caught, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* host = world.GetScene().CreateObject("h")->AddComponent<Thrower>();
        LogCapture capture;
        Events log;
        host->StartRoutine(Parent(c.waitFirst, c.catches, log));
        world.RunFrames(4);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(world.GetScene().HasRoutines());
        size_t errors = 0;
        for (const LogLine& line : capture.Lines())
            errors += line.Level == LogLevel::Error && line.Text.find("child broke") != std::string::npos;
        EXPECT_EQ(errors, c.logged ? 1u : 0u);
    }
}

} // namespace
