// Tweens: eases, timing against the frame, start values, ending (kill, complete), time scale,
// destroyed targets, by-target calls, loops and the shorthands (sequences: sequence_test.cpp).
#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace engine::test;

namespace {

// ---------------------------------------------------------------------------------------------
// Eases

struct EaseCase {
    Ease ease;
    float half; // value at t = 0.5
};

// Pairs of In and Out values at 0.5 add up to 1, for example 0.2928932 + 0.7071068 for sine, and
// the InOut curves pass through 0.5. A new curve needs its own row here.
TEST(EaseTest, EveryCurveRunsFromZeroToOneThroughItsMidpoint) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        // The ends are compared exactly, not within a tolerance, because the tests below expect
        // finished tweens to land on their end value with no rounding left over.
        EXPECT_EQ(EaseValue(c.ease, 0), 0.f);
        EXPECT_EQ(EaseValue(c.ease, 1), 1.f);
        // Input outside 0 to 1 is clamped: -0.5 gives the start and 1.5 the end, also for curves
        // that overshoot in between.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.f);
        // The curve itself approaches its ends, not only the clamp.
        EXPECT_NEAR(EaseValue(c.ease, 0.001f), 0.f, 0.01f);
        // The tolerance has to leave room for steep curves. An exponential ease-out of the form 1
        // - 2^(-10t) is already at about 0.007 for t = 0.001, and its mirror image is as far from
        // 1 here.
        EXPECT_NEAR(EaseValue(c.ease, 0.999f), 1.f, 0.01f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(EaseTest, OutMirrorsInAndInOutIsPointSymmetric) {
    // The column order In, Out, InOut matters, since the loop picks the curves by index. Linear
    // belongs to no family and is left out.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(EaseName(f[0]));
        // The samples lie on both sides of 0.5, so both halves of the InOut curves are exercised.
        for (float t : {0.1f, 0.3f, 0.45f, 0.6f, 0.85f}) {
            // Out is In turned by half a turn. For the quadratic pair at t = 0.1, In(0.9) is 0.81,
            // so Out(0.1) must be 0.19.
            EXPECT_NEAR(EaseValue(f[1], t), 1 - EaseValue(f[0], 1 - t), 1e-5f) << "t = " << t;
            // InOut is symmetric about the point (0.5, 0.5): the quadratic one gives 0.18 at 0.3
            // and 0.82 at 0.7, which add up to 1.
            EXPECT_NEAR(EaseValue(f[2], t), 1 - EaseValue(f[2], 1 - t), 1e-5f) << "t = " << t;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Timing and start values

TEST_F(TweenTest, DefaultEaseIsOutQuadAndATweenKeepsTheEaseItWasMadeWith) {
    Transform* t = NewTransform();
    // Made while the default is still OutQuad. The change on the next line must not reach it,
    // although it has not been updated yet.
    TweenPtr before = Tweens::LocalMoveX(t, 8, 1.0f);
    Tweens::SetDefaultEase(Ease::Linear);
    TweenPtr after = Tweens::LocalMoveY(t, 8, 1.0f);
    world.RunFrames(8); // half of the second
    EXPECT_EQ(before->GetEase(), Ease::OutQuad);
    // OutQuad at 0.5 is 0.75, so x is 8 * 0.75 = 6, while the linear y is 8 * 0.5 = 4. A tween
    // that looked up the default on each update would put both at 4.
    EXPECT_NEAR(t->LocalPosition().x, 6.f, 1e-5f); // three quarters of the way at half the time
    EXPECT_NEAR(t->LocalPosition().y, 4.f, 1e-5f);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
    Transform* t = NewTransform();
    Tweens::LocalMoveX(t, 10, 1.0f)->SetEase(Ease::Linear);
    // The delay of 0.25 s covers four frames, so this tween is still waiting when the two frames
    // below have run.
    Tweens::LocalMoveY(t, 10, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.25f);
    t->SetLocalPosition({6, 0, 0}); // after creation, before the first update
    world.RunFrames(2);
    EXPECT_EQ(t->LocalPosition().y, 0.f); // in its delay: untouched
    // Moves y while its tween waits. x is passed back unchanged because its own tween is already
    // under way, at 6 + 4 * 0.125 = 6.5.
    t->SetLocalPosition({t->LocalPosition().x, 4, 0});
    world.RunFrames(6); // 0.5 s: x halfway from 6, y a quarter second past its delay from 4
    // x is 6 + (10 - 6) * 0.5 = 8. y has used 0.25 s of its 0.5 s, so it is 4 + (10 - 4) * 0.5 =
    // 7. Starts read at creation would give 5 for both.
    EXPECT_NEAR(t->LocalPosition().x, 8.f, 1e-5f);
    EXPECT_NEAR(t->LocalPosition().y, 7.f, 1e-5f);
}

TEST_F(TweenTest, ALaterTweenOnTheSameValueStartsFromTheEarlierOnesValueAndWins) {
    Transform* t = NewTransform();
    // 16 units in 16 frames, so this tween writes the number of frames it has run, which makes the
    // values below easy to follow.
    TweenPtr early = Tweens::LocalMoveX(t, 16, 1.0f)->SetEase(Ease::Linear);
    world.RunFrames(4);
    ASSERT_NEAR(X(t), 4.f, 1e-5f);
    TweenPtr late = Tweens::LocalMoveX(t, 0, 0.5f)->SetEase(Ease::Linear);
    // In each frame `early` writes first; `late` read 5 (what `early` wrote in its first frame).
    for (int k = 1; k <= 8; ++k) {
        world.Frame();
        // The first pass expects 5 * 7/8 = 4.375 and the eighth expects 0. If the order of the two
        // writes were reversed, x would show 5, 6, 7 and so on.
        EXPECT_NEAR(X(t), 5.f * (1 - k / 8.f), 1e-5f) << "frame " << k;
    }
    EXPECT_FALSE(late->IsPlaying());
    // Twelve of its sixteen frames are over. Being overwritten neither stopped nor slowed it,
    // hence 13 after one more frame.
    ASSERT_TRUE(early->IsPlaying());
    world.Frame(); // with the later one gone, the earlier one drives the value again
    EXPECT_NEAR(X(t), 13.f, 1e-5f);
}

struct FrameRateCase {
    double step;
    float duration;
    // The duration divided by the step, as a whole number: 0.25 s at 1/60 s is 15 frames.
    uint64_t frames;
};

TEST_F(TweenTest, TimeCountsFromTheTweenStepOfTheFrameItWasMadeIn) {
    // Float frame deltas of 1/60 s round up and of 1/50 s round down; neither may gain or lose a frame.
    const FrameRateCase cases[] = {{1.0 / 60, 0.25f, 15}, {1.0 / 50, 1.0f, 50}};
    for (const FrameRateCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames");
        world.SetFrameStep(c.step);
        Transform* t = NewTransform();
        // Making the tween from a component's Update puts its creation inside a frame, ahead of
        // that frame's tween step. Creating it between frames would not test this.
        auto* host = t->GetGameObject()->AddComponent<OnFirstUpdate>();
        // Zero stands for "has not happened"; the ASSERT below relies on it to show that the
        // host's Update ran.
        uint64_t madeIn = 0, tweenEnded = 0, waitEnded = 0, calledBack = 0;
        host->Call = [&] {
            madeIn = Time::FrameCount();
            Tweens::LocalMoveX(t, 1, c.duration)->OnComplete([&] { tweenEnded = Time::FrameCount(); });
            // The trailing interval keeps the sequence running past its callback, so the callback
            // is timed as a point in the middle and not as the sequence's end.
            Tweens::CreateSequence()
                ->AppendInterval(c.duration)
                ->AppendCallback([&] { calledBack = Time::FrameCount(); })
                ->AppendInterval(1);
            // The coroutine takes its data as parameters instead of captures. The lambda object is
            // a temporary that is gone after this statement, while the suspended routine keeps its
            // parameters in its own frame. `ended` refers to a local that lives until the end of
            // the loop pass.
            host->StartRoutine([](double wait, uint64_t& ended) -> Routine {
                co_await Seconds(wait);
                ended = Time::FrameCount();
            }(c.duration, waitEnded));
        };
        world.Frame();
        ASSERT_NE(madeIn, 0u);
        EXPECT_EQ(X(t), 0.f); // the frame it was made in moved nothing
        // The five extra frames let a late ending show up as a wrong frame number instead of as a
        // missing one.
        world.RunFrames(static_cast<int>(c.frames) + 5);
        EXPECT_EQ(tweenEnded, madeIn + c.frames);
        EXPECT_EQ(waitEnded, tweenEnded);  // a routine's wait of the same length ends in the same frame
        EXPECT_EQ(calledBack, tweenEnded); // and so does a sequence's callback placed at that time
        EXPECT_EQ(X(t), 1.f);
    }
}

// ---------------------------------------------------------------------------------------------
// Ending: Kill, Kill(true), Complete

struct EndCase {
    const char* name;
    std::function<void(Tween&)> end;
    // Decides three expectations at once: the final value, IsComplete, and whether the callback
    // ran.
    bool reachesEnd; // value at the end and callback run
};

TEST_F(TweenTest, KillStopsWhereItIsWhileCompleteAndKillTrueJumpToTheEndWithTheCallback) {
    const EndCase cases[] = {
        {"Kill()", [](Tween& tw) { tw.Kill(); }, false},
        {"Kill(true)", [](Tween& tw) { tw.Kill(true); }, true},
        {"Complete()", [](Tween& tw) { tw.Complete(); }, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = NewTransform();
        int calls = 0;
        // Starts as true so that the check after the end can pass only if the callback ran and saw
        // the tween as no longer playing.
        bool playingInCallback = true;
        TweenPtr tween = Tweens::LocalMoveX(t, 10, 1.0f)->SetEase(Ease::Linear);
        Tween* raw = tween.get();
        tween->OnComplete([&] {
            ++calls;
            playingInCallback = raw->IsPlaying();
        });
        world.RunFrames(4);
        // Four of sixteen frames have run, so a plain Kill leaves x at 10 * 0.25 = 2.5, while the
        // other two ways jump to 10.
        c.end(*tween);
        EXPECT_FALSE(tween->IsPlaying());
        // IsPlaying is false after each of the three ways; IsComplete is what tells a tween that
        // reached its end from one that was stopped.
        EXPECT_EQ(tween->IsComplete(), c.reachesEnd);
        EXPECT_FALSE(Tweens::IsTweening(t));
        float expected = c.reachesEnd ? 10.f : 2.5f;
        EXPECT_NEAR(X(t), expected, 1e-5f);
        EXPECT_EQ(calls, c.reachesEnd ? 1 : 0);
        if (c.reachesEnd) {
            EXPECT_FALSE(playingInCallback);
        }
        c.end(*tween); // a second time: nothing more
        // Longer than the twelve frames the tween had left, so one that was still being driven
        // would move x away from the expected value.
        world.RunFrames(20);
        EXPECT_NEAR(X(t), expected, 1e-5f);
        EXPECT_EQ(calls, c.reachesEnd ? 1 : 0);
    }
}

TEST_F(TweenTest, CompletionCallbackMayStartATweenThatRunsFromTheNextStep) {
    Transform* t = NewTransform();
    TweenPtr second;
    int secondDone = 0;
    // The tween lasts four frames, so its callback runs within the fourth tween step, and the
    // second tween is created while that step is in progress.
    Tweens::LocalMoveX(t, 1, 0.25f)->OnComplete([&] {
        second = Tweens::LocalMoveY(t, 1, 0.25f)->SetEase(Ease::Linear)->OnComplete([&] { ++secondDone; });
    });
    world.RunFrames(4);
    ASSERT_TRUE(second);
    EXPECT_EQ(X(t), 1.f);
    EXPECT_TRUE(second->IsPlaying());
    // The new tween is playing but was not updated in the step that created it; otherwise y would
    // already be at 0.25.
    EXPECT_EQ(t->LocalPosition().y, 0.f);
    t->SetLocalPosition({1, 0.5f, 0}); // between the steps: the new tween has not read its start yet
    world.Frame();
    // The start is read as 0.5 in this frame, and a quarter of the way to 1 is 0.5 + 0.5 * 0.25 =
    // 0.625. A start read at creation would give 0.25.
    EXPECT_NEAR(t->LocalPosition().y, 0.625f, 1e-5f);
    world.RunFrames(3);
    EXPECT_EQ(t->LocalPosition().y, 1.f);
    EXPECT_EQ(secondDone, 1);
}

// A pusher arm's pattern: completing the push runs its callback, which first completes whatever
// is running (the push is no longer playing by then) and starts the retraction; the outer call
// then completes the retraction too, which has never been updated.
TEST_F(TweenTest, CompletingRunsACallbackThatStartsATweenTheCallerCanCompleteAtOnce) {
    Transform* arm = NewTransform("arm");
    TweenPtr push, retract;
    int retracts = 0;
    // Loops over the addresses of the two pointers, not over copies. Completing `push` assigns
    // `retract` from inside the callback, and the loop must see that new value when it gets to the
    // second entry. For the same reason `push` has to come first.
    std::function<void()> completeRunning = [&] {
        for (TweenPtr* tween : {&push, &retract})
            if (*tween && (*tween)->IsPlaying()) (*tween)->Complete();
    };
    auto onRetract = [&] {
        ++retracts;
        // This nested call finds `push` no longer playing and `retract` still null, so it does
        // nothing and the recursion ends there.
        completeRunning();
        retract = Tweens::LocalMoveZ(arm, 0, 0.15f);
    };
    push = Tweens::LocalMoveZ(arm, 5, 0.25f)->OnComplete(onRetract);
    world.RunFrames(2);
    completeRunning();
    // A count of one shows that the nested call did not complete the push again.
    EXPECT_EQ(retracts, 1);
    EXPECT_FALSE(push->IsPlaying());
    ASSERT_TRUE(retract);
    EXPECT_TRUE(retract->IsComplete());
    // The push jumped to 5 and the retraction then to 0. Ending at 5 would mean that the outer
    // call missed the retraction.
    EXPECT_EQ(arm->LocalPosition().z, 0.f);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensWhileTheStepRuns) {
    Transform* t = NewTransform();
    // Creation order is the point of this setup: `earlier` is updated before `trigger` in a step,
    // `later` and the ScaleY tween after it.
    TweenPtr earlier = Tweens::LocalMoveX(t, 10, 1.0f)->SetEase(Ease::Linear);
    TweenPtr trigger = Tweens::ScaleX(t, 2, 0.25f);
    TweenPtr later = Tweens::LocalMoveY(t, 10, 1.0f)->SetEase(Ease::Linear);
    int sameFrameDone = 0;
    Tweens::ScaleY(t, 2, 0.25f)->OnComplete([&] { ++sameFrameDone; });
    std::vector<TweenPtr> started;
    // Attached only now because the callback refers to `later` and `started`, which have to be
    // declared first.
    trigger->OnComplete([&] {
        earlier->Kill();
        later->Kill();
        for (int i = 0; i < 200; ++i)
            started.push_back(Tweens::LocalMoveZ(t, 1, 0.5f)); // grows the list
    });
    // The trigger lasts 0.25 s, so its callback runs in the fourth of these frames.
    world.RunFrames(4);
    EXPECT_FALSE(earlier->IsPlaying());
    EXPECT_FALSE(later->IsPlaying());
    // Killed in the fourth step, but after its own update in that step: 10 * 4/16 = 2.5.
    EXPECT_NEAR(X(t), 2.5f, 1e-5f);
    EXPECT_NEAR(t->LocalPosition().y, 1.875f, 1e-5f); // three frames' worth: killed before its fourth
    // This tween comes after the trigger in the step and ends in the same frame. Two kills and 200
    // additions ahead of it must not make the step skip it or run it twice.
    EXPECT_EQ(sameFrameDone, 1);
    EXPECT_EQ(t->LocalPosition().z, 0.f);
    world.RunFrames(8);
    EXPECT_EQ(t->LocalPosition().z, 1.f);
    for (const TweenPtr& tween : started)
        EXPECT_TRUE(tween->IsComplete());
    // Finished and killed tweens must both drop out of the system, so nothing counts as playing.
    EXPECT_EQ(world.GetSystem<TweenSystem>()->PlayingCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Time scale, destroyed targets

TEST_F(TweenTest, AnUnscaledTweenMovesAtTimeScaleZeroWhileAScaledOneHolds) {
    Transform* t = NewTransform();
    Time::SetTimeScale(0);
    Tweens::LocalMoveX(t, 1, 0.5f)->SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween count unscaled time, so it advances by 1/16 s a frame even
    // while the time scale is zero.
    TweenPtr unscaled = Tweens::LocalMoveY(t, 1, 0.5f)->SetEase(Ease::Linear)->SetUpdate(true);
    world.RunFrames(4);
    EXPECT_EQ(X(t), 0.f);
    EXPECT_NEAR(t->LocalPosition().y, 0.5f, 1e-5f);
    Time::SetTimeScale(1);
    world.RunFrames(4);
    // The scaled tween starts counting now: four of its eight frames give 0.5. The frames at scale
    // zero were not made up for, or it would already be at 1.
    EXPECT_NEAR(X(t), 0.5f, 1e-5f);
    EXPECT_EQ(t->LocalPosition().y, 1.f);
    EXPECT_FALSE(unscaled->IsPlaying());
}

TEST_F(TweenTest, ATweenWhoseTargetWasDestroyedIsKilledSilently) {
    GameObject* moved = scene.CreateObject("moved");
    auto* tinted = scene.CreateObject("tinted")->AddComponent<Tinted>();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    // The three tweens each meet their missing target along a different path: the frame step,
    // Complete() and Kill(true).
    TweenPtr stepped = Tweens::LocalMoveX(moved->GetTransform(), 1, 0.5f)->OnComplete(count);
    TweenPtr completed =
        Tweens::To(tinted, &Tinted::GetColor, &Tinted::SetColor, Color::Clear(), 0.5f)->OnComplete(count);
    TweenPtr killedTrue =
        Tweens::ToAlpha(tinted, &Tinted::GetColor, &Tinted::SetColor, 0, 0.5f)->OnComplete(count);
    world.RunFrames(2);
    Destroy(moved);
    world.Frame(); // the object leaves at the end of this frame
    EXPECT_TRUE(stepped->IsPlaying());
    // Takes effect at once, unlike Destroy above, so the two calls below already find the target
    // gone, with no frame in between.
    DestroyImmediate(tinted);
    completed->Complete();
    killedTrue->Kill(true);
    // The step of this frame is where `stepped` finds that its object has left and ends itself.
    world.Frame();
    for (const TweenPtr& tween : {stepped, completed, killedTrue}) {
        EXPECT_FALSE(tween->IsPlaying());
        // Even Complete() and Kill(true) do not count as reaching the end when there is no target
        // left to write to, and their callbacks stay silent too.
        EXPECT_FALSE(tween->IsComplete());
        EXPECT_EQ(tween->Target(), nullptr);
    }
    EXPECT_EQ(callbacks, 0);
    world.RunFrames(10);
    EXPECT_EQ(world.GetSystem<TweenSystem>()->PlayingCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// By target

struct ByTargetCase {
    const char* name;
    // Returns how many tweens the call ended, which the test compares as well.
    std::function<int(Transform*)> call;
    bool reachesEnd;
    // Kept apart from `reachesEnd` because CompleteAll(t, false) moves values to their end without
    // running callbacks.
    bool callbacks;
};

TEST_F(TweenTest, KillAllAndCompleteAllEndTheTweensMadeOnTheirTarget) {
    const ByTargetCase cases[] = {
        {"KillAll", [](Transform* t) { return Tweens::KillAll(t); }, false, false},
        {"KillAll complete", [](Transform* t) { return Tweens::KillAll(t, true); }, true, true},
        {"CompleteAll", [](Transform* t) { return Tweens::CompleteAll(t); }, true, true},
        {"CompleteAll no callbacks", [](Transform* t) { return Tweens::CompleteAll(t, false); }, true, false},
    };
    for (const ByTargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* a = NewTransform("a");
        Transform* b = NewTransform("b");
        int callbacks = 0;
        auto count = [&] { ++callbacks; };
        TweenPtr move = Tweens::LocalMoveX(a, 10, 1.0f)->SetEase(Ease::Linear)->OnComplete(count);
        TweenPtr scale = Tweens::ScaleY(a, 3, 1.0f)->SetEase(Ease::Linear)->OnComplete(count);
        TweenPtr other = Tweens::LocalMoveX(b, 10, 1.0f)->OnComplete(count);
        // Made on the object, not on its transform: another target.
        float field = 0;
        // The getter and setter refer to the local `field`, so this tween must not outlive the
        // loop pass.
        TweenPtr onObject = Tweens::To<float>(
            a->GetGameObject(), [&] { return field; }, [&](float v) { field = v; }, 1, 1.0f);
        world.RunFrames(4);
        ASSERT_TRUE(Tweens::IsTweening(a));
        // Counts `move` and `scale`. The tween on the other transform and the one on the game
        // object belong to different targets.
        EXPECT_EQ(c.call(a), 2);
        EXPECT_FALSE(Tweens::IsTweening(a));
        EXPECT_FALSE(move->IsPlaying());
        EXPECT_FALSE(scale->IsPlaying());
        EXPECT_NEAR(X(a), c.reachesEnd ? 10.f : 2.5f, 1e-5f);
        // The scale starts at 1, so a quarter of the way to 3 is 1 + 2 * 0.25 = 1.5.
        EXPECT_NEAR(a->LocalScale().y, c.reachesEnd ? 3.f : 1.5f, 1e-5f);
        EXPECT_EQ(callbacks, c.callbacks ? 2 : 0);
        EXPECT_TRUE(other->IsPlaying());
        EXPECT_TRUE(onObject->IsPlaying());
        // Tweens that have ended are no longer found, so repeating the call does nothing and
        // returns zero.
        EXPECT_EQ(c.call(a), 0);
        // Ends `other` and `onObject` before the next case; `onObject` would otherwise go on
        // writing to `field` after it has gone out of scope.
        Tweens::KillEverything();
    }
}

TEST_F(TweenTest, CompleteAllLeavesTweensStartedByItsCallbacksRunning) {
    Transform* t = NewTransform();
    TweenPtr next;
    Tweens::LocalMoveX(t, 1, 0.5f)->OnComplete([&] { next = Tweens::LocalMoveX(t, 5, 0.5f); });
    // The callback puts a new tween on the same target while the call is still working. Picking
    // that one up too would return 2 and move x to 5, and a callback that keeps starting tweens
    // could hold the call in a loop.
    EXPECT_EQ(Tweens::CompleteAll(t), 1);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->IsPlaying());
    EXPECT_EQ(X(t), 1.f);
}

TEST_F(TweenTest, ByTargetCallsSeeASequenceOnlyThroughItsOwnTarget) {
    Transform* t = NewTransform();
    GameObject* owner = scene.CreateObject("owner");
    TweenPtr child = Tweens::LocalMoveX(t, 1, 1.0f);
    SequencePtr seq = Tweens::CreateSequence()->Append(child);
    world.Frame();
    // Once placed in a sequence, the child is no longer found through its own target, so nobody
    // can end it by that route behind the sequence's back.
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_EQ(Tweens::KillAll(t), 0);
    EXPECT_TRUE(child->IsPlaying());
    seq->SetTarget(owner);
    EXPECT_TRUE(Tweens::IsTweening(owner));
    // The sequence counts as one, and killing it takes the child along.
    EXPECT_EQ(Tweens::KillAll(owner), 1);
    EXPECT_FALSE(child->IsPlaying());
    Tweens::LocalMoveY(t, 1, 1.0f);
    Tweens::CreateSequence()->AppendInterval(1);
    // One lone tween and one sequence. A sequence without a target is still reached here, which a
    // by-target call could not do.
    EXPECT_EQ(Tweens::KillEverything(), 2);
    EXPECT_EQ(world.GetSystem<TweenSystem>()->PlayingCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Loops

struct LoopCase {
    LoopType type;
    int loops;
    float atOneAndAQuarter; // value 1.25 passes in
    float end;              // value after all passes, or after Complete() for endless loops
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndCallBackOnceAtTheEnd) {
    // A yoyo with an even number of passes ends where it began, with an odd number at the far end.
    // The endless case is ended by Complete(), which jumps to the end of a pass.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.25f, 1},
        {LoopType::Yoyo, 2, 0.75f, 0},
        {LoopType::Yoyo, 3, 0.75f, 1},
        {LoopType::Restart, -1, 0.25f, 1},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops);
        Transform* t = NewTransform();
        int done = 0;
        TweenPtr tween = Tweens::LocalMoveX(t, 1, 0.5f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type);
        tween->OnComplete([&] { ++done; });
        // Ten frames are 1.25 passes: a restarting tween is at 0.25 again, a yoyo is on its way
        // back at 0.75.
        world.RunFrames(10); // 8 frames a pass
        EXPECT_NEAR(X(t), c.atOneAndAQuarter, 1e-5f);
        if (c.loops < 0) {
            // 110 frames in all, nearly fourteen passes, and it must still be playing.
            world.RunFrames(100);
            EXPECT_TRUE(tween->IsPlaying());
            tween->Complete();
        } else {
            // Stops one frame short of the end: with three loops, 10 + 13 = 23 of 24 frames. The
            // callback must not have run by then, although earlier passes have ended.
            world.RunFrames(8 * c.loops - 11);
            EXPECT_TRUE(tween->IsPlaying());
            EXPECT_EQ(done, 0);
            world.Frame();
        }
        EXPECT_FALSE(tween->IsPlaying());
        EXPECT_EQ(X(t), c.end);
        EXPECT_EQ(done, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Shorthands and To()

struct ShorthandCase {
    const char* name;
    std::function<TweenPtr(Transform*)> make;
    // Reads the space the shorthand works in (local, world, scale or anchored), so that `end` can
    // be written in that same space.
    std::function<Vector3(Transform*)> read;
    Vector3 end;
};

TEST_F(TweenTest, EachShorthandDrivesItsValueAndLeavesTheRestAlone) {
    using T = Transform*;
    auto local = [](T t) { return t->LocalPosition(); };
    // The underscore keeps this from hiding the fixture's `world`, which the loop below uses to
    // run frames.
    auto world_ = [](T t) { return t->Position(); };
    auto scale = [](T t) { return t->LocalScale(); };
    auto anchor = [](T t) {
        // The cast is valid because the loop below creates each of its transforms as a
        // RectTransform.
        Vector2 p = static_cast<RectTransform*>(t)->AnchoredPosition();
        return Vector3{p.x, p.y, 0};
    };
    auto rect = [](T t) { return static_cast<RectTransform*>(t); };
    // Every transform starts at local (1, 2, 3), scale (1, 2, 3), anchored (1, 2), under a parent
    // at world (10, 0, 0).
    const ShorthandCase cases[] = {
        {"LocalMove",
         [](T t) {
             return Tweens::LocalMove(t, {5, 6, 7}, 1);
         },
         local,
         {5, 6, 7}},
        {"LocalMoveX", [](T t) { return Tweens::LocalMoveX(t, 5, 1); }, local, {5, 2, 3}},
        {"LocalMoveY", [](T t) { return Tweens::LocalMoveY(t, 5, 1); }, local, {1, 5, 3}},
        {"LocalMoveZ", [](T t) { return Tweens::LocalMoveZ(t, 5, 1); }, local, {1, 2, 5}},
        {"Move",
         [](T t) {
             return Tweens::Move(t, {15, 6, 7}, 1);
         },
         world_,
         {15, 6, 7}},
        {"MoveX", [](T t) { return Tweens::MoveX(t, 15, 1); }, world_, {15, 2, 3}},
        {"MoveY", [](T t) { return Tweens::MoveY(t, 5, 1); }, world_, {11, 5, 3}},
        {"MoveZ", [](T t) { return Tweens::MoveZ(t, 5, 1); }, world_, {11, 2, 5}},
        {"LocalScale",
         [](T t) {
             return Tweens::LocalScale(t, Vector3{5, 6, 7}, 1);
         },
         scale,
         {5, 6, 7}},
        {"LocalScale uniform", [](T t) { return Tweens::LocalScale(t, 5.f, 1); }, scale, {5, 5, 5}},
        {"ScaleX", [](T t) { return Tweens::ScaleX(t, 5, 1); }, scale, {5, 2, 3}},
        {"ScaleY", [](T t) { return Tweens::ScaleY(t, 5, 1); }, scale, {1, 5, 3}},
        {"ScaleZ", [](T t) { return Tweens::ScaleZ(t, 5, 1); }, scale, {1, 2, 5}},
        {"AnchorPos",
         [rect](T t) {
             return Tweens::AnchorPos(rect(t), {5, 6}, 1);
         },
         anchor,
         {5, 6, 0}},
        {"AnchorPosX", [rect](T t) { return Tweens::AnchorPosX(rect(t), 5, 1); }, anchor, {5, 2, 0}},
        {"AnchorPosY", [rect](T t) { return Tweens::AnchorPosY(rect(t), 5, 1); }, anchor, {1, 5, 0}},
    };
    Transform* parent = NewTransform("parent");
    // The offset keeps world and local positions apart: local (1, 2, 3) is (11, 2, 3) in the
    // world, so a Move that wrote local values would end in the wrong place.
    parent->SetPosition({10, 0, 0});
    for (const ShorthandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = scene.CreateObject<RectTransform>(c.name, parent)->GetTransform();
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalScale({1, 2, 3});
        rect(t)->SetAnchoredPosition({1, 2});
        // Read after the three setters above, so it is the state the tween will start from.
        Vector3 start = c.read(t);
        TweenPtr tween = c.make(t)->SetEase(Ease::Linear);
        EXPECT_EQ(tween->Target(), t);
        world.RunFrames(8);
        // One check covers driven and untouched axes. For MoveX, x is (11 + 15) / 2 = 13 halfway,
        // while y and z have equal start and end and must stay put.
        EXPECT_TRUE(Near(c.read(t), (start + c.end) * 0.5f));
        world.RunFrames(8);
        EXPECT_TRUE(Near(c.read(t), c.end));
        EXPECT_FALSE(tween->IsPlaying());
    }
}

TEST_F(TweenTest, AShorthandGivenNoTransformSaysWhichItIsAndReturnsAnEndedTween) {
    const std::pair<const char*, std::function<TweenPtr()>> cases[] = {
        {"LocalMove",
         [] {
             return Tweens::LocalMove(nullptr, {1, 2, 3}, 1);
         }},
        {"LocalMoveY", [] { return Tweens::LocalMoveY(nullptr, 1, 1); }},
        {"MoveZ", [] { return Tweens::MoveZ(nullptr, 1, 1); }},
        {"LocalScale", [] { return Tweens::LocalScale(nullptr, 2.f, 1); }},
        {"ScaleX", [] { return Tweens::ScaleX(nullptr, 2, 1); }},
        {"AnchorPosX", [] { return Tweens::AnchorPosX(nullptr, 2, 1); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        TweenPtr tween = make();
        ASSERT_NE(tween, nullptr);
        EXPECT_FALSE(tween->IsPlaying());
        EXPECT_TRUE(log.Contains(std::string("Tweens::") + name + ":", LogLevel::Error));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_FALSE(Tweens::IsTweening(nullptr));
}

TEST_F(TweenTest, RotationsTakeTheShorterArcOrRunTheAnglesThroughFullTurns) {
    Transform* t = NewTransform();
    // From 350 to 10 degrees is 20 degrees by the short way and 340 by the long one.
    t->SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(t, {0, 10, 0}, 1)->SetEase(Ease::Linear);
    world.RunFrames(8);
    // Compares the angle between rotations instead of Euler numbers, since 0 and 360 degrees
    // describe the same rotation.
    EXPECT_LT(Quaternion::Angle(t->LocalRotation(), Quaternion::Identity()), 0.01f); // through 0, not 180
    world.RunFrames(8);
    EXPECT_LT(Quaternion::Angle(t->LocalRotation(), Quaternion::Euler(0, 10, 0)), 0.01f);

    Transform* spun = NewTransform();
    // A turn of 360 degrees ends in the rotation it started from, so along the shorter arc nothing
    // would move. Angles mode runs the number itself from 0 to 360, which is 180 at half time.
    Tweens::Rotate(spun, {0, 360, 0}, 1, RotateMode::Angles)->SetEase(Ease::Linear);
    world.RunFrames(8);
    EXPECT_LT(Quaternion::Angle(spun->Rotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
    world.RunFrames(8);
    EXPECT_LT(Quaternion::Angle(spun->Rotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(TweenTest, ToDrivesAnyValueThroughItsGetterAndSetter) {
    auto* tinted = scene.CreateObject("tinted")->AddComponent<Tinted>();
    tinted->SetColor({1, 0, 0, 1});
    TweenPtr color = Tweens::To(tinted, &Tinted::GetColor, &Tinted::SetColor, Color{0, 0, 1, 1}, 1);
    color->SetEase(Ease::Linear);
    Vector2 point{2, 2};
    // With no target object, nothing ties the tween to a lifetime; the captured `point` has to
    // outlive it, which it does here because the tween ends within the test.
    TweenPtr plain = Tweens::To<Vector2>(
                         nullptr, [&] { return point; }, [&](Vector2 v) { point = v; }, {4, 6}, 1)
                         ->SetEase(Ease::Linear);
    EXPECT_EQ(color->Target(), tinted);
    world.RunFrames(8);
    EXPECT_EQ(tinted->GetColor(), (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(point, (Vector2{3, 4}));
    world.RunFrames(8);
    EXPECT_EQ(tinted->GetColor(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(point, (Vector2{4, 6}));
    EXPECT_FALSE(plain->IsPlaying());

    // An alpha tween leaves the channels that something else changes meanwhile.
    Tweens::ToAlpha(tinted, &Tinted::GetColor, &Tinted::SetColor, 0, 1)->SetEase(Ease::Linear);
    world.RunFrames(8);
    // Changes red to green but passes the current alpha of 0.5 back.
    tinted->SetColor({0, 1, 0, tinted->GetColor().a});
    world.Frame();
    // Nine of sixteen frames have run, so alpha is 1 - 9/16 = 0.4375. The new green survives
    // because the tween replaces alpha in the colour it reads at that moment.
    EXPECT_EQ(tinted->GetColor(), (Color{0, 1, 0, 0.4375f}));
}

} // namespace
