// Animation: curves, clips on paths and named properties, the Animator's states and events as the
// frame drives them, and the legacy Animation's posing at a point of its clip.

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// ---- curves ---------------------------------------------------------------------------------------

TEST(AnimCurve, InterpolatesHoldsItsEndsAndSmoothNeverOvershoots) {
    // No interpolation is named, so this also pins linear as the default. 1.5 lies halfway between
    // 10 and 0 and gives 5; times outside the keys get the nearest end's value.
    AnimationCurve linear({{0, 0}, {1, 10}, {2, 0}});
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(9), 0);

    // A constant curve keeps the left key's value right up to the next key and changes exactly on
    // it.
    AnimationCurve step({{0, 1}, {1, 2}}, Interpolation::Constant);
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 2);

    // A pop: up past the rest value and back. Smooth must stay between neighbouring keys.
    AnimationCurve pop({{0, 0}, {0.3f, 1.2f}, {0.5f, 1}, {1, 1}}, Interpolation::Smooth);
    float previous = 0;
    // Samples 0 to 1 in steps of 0.01, so keys are hit as well as the stretches between them. The
    // small tolerances only absorb float rounding.
    for (int i = 0; i <= 100; ++i) {
        float t = float(i) / 100.f, v = pop.Evaluate(t);
        ASSERT_GE(v, -1e-6f) << t;
        ASSERT_LE(v, 1.2f + 1e-6f) << t;
        if (t <= 0.3f) {
            ASSERT_GE(v, previous - 1e-6f) << "rises monotonically to the peak, t = " << t;
        }
        if (t >= 0.5f) {
            ASSERT_NEAR(v, 1.f, 1e-5f) << "flat segment stays flat, t = " << t;
        }
        previous = v;
    }
    EXPECT_FLOAT_EQ(pop.Evaluate(0.3f), 1.2f);
    // The ease is symmetric, so its middle is exactly half; only a point off the middle, such as
    // 0.1, tells it from a straight line.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "eases in";

    // Keys arrive out of time order, and the second key at time 1 takes the place of the first,
    // which leaves two keys and not three.
    AnimationCurve keyed;
    keyed.AddKey(1, 5);
    keyed.AddKey(0, 1);
    keyed.AddKey(1, 3); // replaces
    EXPECT_EQ(keyed.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(keyed.Evaluate(1), 3);
}

// ---- animator -------------------------------------------------------------------------------------

class AnimatorTest : public ::testing::Test {
protected:
    // Builds Hud > Cap > Top with the animator on Hud. Track paths start below the animated
    // object, hence "Cap" and "Cap/Top" without "Hud". Idle is added first and is the state the
    // animator starts in.
    void SetUp() override {
        root = scene.CreateObject("Hud");
        cap = scene.CreateObject("Cap", root->GetTransform());
        top = scene.CreateObject("Top", cap->GetTransform());

        // Idle (default): Cap rests at y 0. Show: Cap rises 0 → 2 over 0.5 s, Top scales 0 → 1.
        idle = AnimationClip::Create("Idle", 1.f, WrapMode::Loop);
        idle->AddTrack("Cap", "LocalPosition.y", AnimationCurve::Constant(0));
        show = AnimationClip::Create("Show", 0.5f);
        show->AddTrack("Cap", "LocalPosition.y", AnimationCurve::Linear(0, 0, 0.5f, 2));
        show->AddTrack("Cap/Top", "LocalScale.x", AnimationCurve::Linear(0, 0, 0.5f, 1));
        close = AnimationClip::Create("Close", 0.5f);
        close->AddTrack("Cap", "LocalPosition.y", AnimationCurve::Linear(0, 2, 0.5f, -1));
        // The event sits exactly on the clip's end, the place where it could most easily be missed
        // or fired twice.
        close->AddEvent(0.5f, "OnCloseAnimEnd", [this](GameObject& target, const ClipEvent&) {
            ++endCalls;
            endTarget = &target;
        });

        controller = AnimatorController::Create("HudController");
        controller->AddState("Idle", idle).AddState("Show", show).AddState("Close", close);
        // The object is off while the animator is added and given its controller, so the animator
        // is first enabled with its states already in place.
        root->SetActive(false);
        animator = root->AddComponent<Animator>();
        animator->SetController(controller);
        root->SetActive(true);
    }

    float CapY() const { return cap->GetTransform()->LocalPosition().y; }

    World world;
    // Bound to `world`, so it must stay declared after it: members are initialised in declaration
    // order.
    Scene& scene = world.GetScene();
    GameObject *root = nullptr, *cap = nullptr, *top = nullptr;
    std::shared_ptr<AnimationClip> idle, show, close;
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
    int endCalls = 0;
    GameObject* endTarget = nullptr;
};

TEST_F(AnimatorTest, PlayAtOneSnapsToTheEndPoseInTheSameCall) {
    // No clip writes a y of 7, so reading 2 right after Play, with no frame run, shows that Play
    // itself applied the pose.
    cap->GetTransform()->SetLocalPosition({0, 7, 0});
    animator->Play("Show", 0, 1);
    EXPECT_FLOAT_EQ(CapY(), 2);
    EXPECT_FLOAT_EQ(top->GetTransform()->LocalScale().x, 1) << "a descendant by path";
    EXPECT_TRUE(animator->IsInState("Show"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 1);
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(CapY(), 2) << "a finished clip holds its last pose";
    EXPECT_TRUE(animator->IsInState("Show"));
    // The normalized time goes on counting after the end although the pose is held: another 0.5 s
    // on a 0.5 s clip takes it well past 1.
    EXPECT_GT(animator->GetCurrentStateNormalizedTime(), 1);

    // Half of the 0.5 s clip is 0.25 s, where y is halfway from 0 to 2 and the scale halfway from
    // 0 to 1.
    animator->Play("Show", 0, 0.5f);
    EXPECT_FLOAT_EQ(CapY(), 1);
    EXPECT_FLOAT_EQ(top->GetTransform()->LocalScale().x, 0.5f);
}

TEST_F(AnimatorTest, AnEventAtTheClipsEndFiresExactlyOnce) {
    // From 0, the first 0.25 s reach only the middle of the clip, so no event is due yet. From 1,
    // playback begins on the event's own time, and it must still fire, once.
    for (float start : {0.f, 1.f}) {
        endCalls = 0;
        // Leaves Close between the two passes, so the second enters it afresh and not from a Close
        // that has already ended.
        animator->Play("Idle");
        animator->Play("Close", 0, start);
        world.Advance(0.25);
        EXPECT_EQ(endCalls, start == 1.f ? 1 : 0) << "start " << start;
        world.Advance(1.0);
        EXPECT_EQ(endCalls, 1) << "start " << start;
        EXPECT_EQ(endTarget, root) << "the callback gets the animated object";
        EXPECT_FLOAT_EQ(CapY(), -1);
    }
}

TEST_F(AnimatorTest, EventsPassedInOneFrameAllFireInOrderAlsoOverLaps) {
    std::vector<std::string> fired;
    auto steps = AnimationClip::Create("Steps", 0.3f);
    struct Step {
        const char* name;
        float time;
        int order;
    };
    // The events are added as c, a, b, so firing them as a, b, c shows that their times decide and
    // not the order of adding. `order` is the place each should take.
    for (const Step& step : {Step{"c", 0.3f, 3}, Step{"a", 0.1f, 1}, Step{"b", 0.2f, 2}}) {
        ClipEvent e;
        e.Name = step.name;
        e.Time = step.time;
        e.IntParameter = step.order;
        steps->AddEvent(e);
    }
    auto lap = AnimationClip::Create("Lap", 0.1f, WrapMode::Loop);
    lap->AddEvent(0.05f, "tick");
    controller->AddState(1, "Steps", steps, 30.f); // one frame covers the whole clip
    controller->AddState(2, "Lap", lap, 20.f);     // one frame covers 3⅓ laps
    animator->AddEventListener([&](const ClipEvent& e) {
        fired.push_back(e.Name);
        // `fired` already holds this event, so its size is the event's place counted from 1. Ticks
        // carry no parameter and are left out.
        if (e.Name != "tick") {
            EXPECT_EQ(e.IntParameter, static_cast<int>(fired.size())) << "parameters travel with the event";
        }
    });
    // Neither call names a layer: each state is found on its own one, and both then play side by
    // side.
    animator->Play("Steps");
    animator->Play("Lap");
    world.Frame();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "tick", "tick", "tick"}))
        << "layers in order, each layer's events in clip order";
    fired.clear();
    world.Frame();
    // A frame is 1/60 s, so at speed 20 the lap clip moves 0.333 s. The first frame passed ticks
    // at 0.05, 0.15 and 0.25; the second runs to 0.667 and passes 0.35, 0.45, 0.55 and 0.65.
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "tick"), 4) << "a loop goes on passing its events";
    // Steps does not loop and ended in the first frame, so its last event must not come again.
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "c"), 0);
}

TEST_F(AnimatorTest, SwitchingTheObjectOffAndOnReturnsToTheDefaultState) {
    animator->Play("Close");
    world.Advance(0.2);
    ASSERT_TRUE(animator->IsInState("Close"));
    // No frame runs between off and on, so the reset has to happen in the switching itself.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0);
    // Close had moved Cap to 2 - 3 * 0.4 = 0.8 after 0.2 s of its 0.5 s, so a y of 0 can only have
    // been written by Idle.
    world.Frame();
    EXPECT_FLOAT_EQ(CapY(), 0) << "the default state's pose comes back with the next frame";
    // Close was cut off before its end, and a reset must not fire the event that was still ahead.
    EXPECT_EQ(endCalls, 0);

    animator->Play("Close");
    world.Advance(0.2);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->IsInState("Idle")) << "the component switched off and on, too";
}

TEST_F(AnimatorTest, PlayWithoutTimeKeepsACurrentStatesTimeAndFindsTheLayer) {
    // The state is added after the animator got the controller, and must be playable all the same.
    // Using layer 2 leaves layer 1 empty for the check below.
    controller->AddState(2, "Retry", AnimationClip::Create("Retry", 1.f));
    animator->Play("Show");
    world.Advance(0.25);
    float t = animator->GetCurrentStateNormalizedTime();
    // 0.25 s of a 0.5 s clip is 0.5. The tolerance is 0.02 s of clip time, a little more than one
    // frame.
    EXPECT_NEAR(t, 0.5f, 0.04f);
    // Naming the current state without a time is no restart; the explicit 0 further down is, and
    // it poses Cap at once.
    animator->Play("Show");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), t);
    animator->Play("Show", 0, 0);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0);
    EXPECT_FLOAT_EQ(CapY(), 0);

    animator->Play("Retry");
    EXPECT_TRUE(animator->IsInState("Retry", 2));
    EXPECT_TRUE(animator->IsInState("Show", 0)) << "other layers go on";
    EXPECT_EQ(animator->CurrentStateName(1), "") << "a layer without states";

    LogCapture log;
    // Without a layer the name is looked for on all of them; with one, only there, so Retry is
    // refused on layer 0 although layer 2 has it. A refused Play leaves the current state running.
    animator->Play("Missing");
    animator->Play("Retry", 0);
    EXPECT_TRUE(log.Contains("no state 'Missing'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no state 'Retry' on layer 0", LogLevel::Warning));
    EXPECT_TRUE(animator->IsInState("Show", 0));
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileTheGameIsFrozen) {
    animator->Play("Show");
    // The first advance shows that the default mode follows the time scale: the state is current
    // but stands at 0.
    Time::SetTimeScale(0);
    world.Advance(0.25);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0);
    // The mode is changed while Show is playing and takes effect without another Play. The y
    // tolerance is twice the time's, since y covers 2 units over the clip.
    animator->Mode = Animator::UpdateMode::UnscaledTime;
    world.Advance(0.25);
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.5f, 0.04f);
    EXPECT_NEAR(CapY(), 1.f, 0.08f);
}

TEST_F(AnimatorTest, AHandlerThatSwitchesTheObjectOffStopsTheRestOfTheOldPlayback) {
    // At speed 30 one frame covers 0.5 s, so both events are passed in the same frame and the
    // first handler runs with the second event still pending.
    auto twoEvents = AnimationClip::Create("TwoEvents", 0.3f);
    twoEvents->AddEvent(0.1f, "first", [](GameObject& go, const ClipEvent&) {
        // A screen's closing handler restarts the screen: off and at once on again.
        go.SetActive(false);
        go.SetActive(true);
    });
    twoEvents->AddEvent(0.2f, "second");
    controller->AddState("TwoEvents", twoEvents, 30.f);
    std::vector<std::string> fired;
    animator->AddEventListener([&](const ClipEvent& e) { fired.push_back(e.Name); });
    animator->Play("TwoEvents");
    world.Frame();
    // Even "first" is absent: an event's own handler runs before the listeners, and the reset it
    // causes also cancels their call.
    EXPECT_TRUE(fired.empty()) << "the listeners saw no event of the playback that was reset";
    EXPECT_TRUE(animator->IsInState("Idle"));

    // Destroying the object from a handler, at once, must not touch the dead animator.
    auto doom = AnimationClip::Create("Doom", 0.3f);
    doom->AddEvent(0.1f, "die", [](GameObject& go, const ClipEvent&) { DestroyImmediate(&go); });
    doom->AddEvent(0.2f, "after");
    controller->AddState("Doom", doom, 30.f);
    // `animator` dangles once the handler has run, so the outcome is read through the Ref, which
    // turns false when its object is destroyed.
    Ref<Animator> ref(animator);
    animator->Play("Doom");
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimatorTest, RegisteredPropertiesAndPartialRotationsAreAnimated) {
    struct Glow : Component {
        float Alpha = 1;
    };
    auto* glow = top->AddComponent<Glow>();
    // The lambdas capture nothing, so the registration holds no pointer into this test. The
    // setter, unlike the getter, accepts an object without a Glow.
    AnimationProperties::Register(
        "Test.Glow.Alpha", [](GameObject& go) { return go.GetComponent<Glow>()->Alpha; },
        [](GameObject& go, float v) {
            if (auto* g = go.GetComponent<Glow>()) g->Alpha = v;
        });
    auto* sprite = cap->AddComponent<SpriteRenderer>();
    sprite->Color = Color(0.2f, 0.4f, 0.6f, 1);
    // The clip animates only z, so this y angle must survive the writing of the rotation.
    cap->GetTransform()->SetLocalEulerAngles({0, 30, 0});

    auto fade = AnimationClip::Create("Fade", 1.f);
    fade->AddTrack("Cap/Top", "Test.Glow.Alpha", AnimationCurve::Linear(0, 1, 1, 0));
    fade->AddTrack("Cap", "SpriteRenderer.Color.a", AnimationCurve::Linear(0, 1, 1, 0));
    fade->AddTrack("Cap", "LocalEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
    fade->AddTrack("Cap/Top", "Active", AnimationCurve({{0, 1}, {0.75f, 0}}, Interpolation::Constant));
    controller->AddState("Fade", fade);
    // At 0.8 both fades are at 0.2 and z is 0.8 * 90 = 72. Active dropped to 0 at its 0.75 key, so
    // Top is off.
    animator->Play("Fade", 0, 0.8f);
    EXPECT_NEAR(glow->Alpha, 0.2f, 1e-5f);
    EXPECT_NEAR(sprite->Color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(sprite->Color.r, 0.2f, 1e-6f) << "other channels untouched";
    Vector3 euler = cap->GetTransform()->LocalEulerAngles();
    EXPECT_NEAR(euler.y, 30, 1e-3f) << "an angle the clip does not animate keeps its value";
    EXPECT_NEAR(euler.z, 72, 1e-3f);
    EXPECT_FALSE(top->ActiveSelf());
    // Top is inactive at this point, so its path must also resolve to an object that is switched
    // off, or the track could not switch it on again.
    animator->Play("Fade", 0, 0.5f);
    EXPECT_TRUE(top->ActiveSelf());

    LogCapture log;
    auto typo = AnimationClip::Create("Typo", 1.f);
    // The misspelt property is what this case is about and must stay as it is; the next track has
    // a valid property but a path that leads nowhere.
    typo->AddTrack("Cap", "LocalPositon.y", AnimationCurve::Constant(3));
    typo->AddTrack("Nowhere", "LocalPosition.y", AnimationCurve::Constant(3));
    controller->AddState("Typo", typo);
    animator->Play("Typo");
    world.Frame();
    EXPECT_TRUE(log.Contains("no animatable property 'LocalPositon.y'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no object at 'Nowhere'", LogLevel::Warning));
}

// ---- legacy animation -----------------------------------------------------------------------------

class AnimLegacy : public ::testing::Test {
protected:
    // PlayAutomatically is cleared while the object is still off, so that switching it on does not
    // start the clip. The empty track path means the animated object itself.
    void SetUp() override {
        icon = scene.CreateObject("Icon");
        pop = AnimationClip::Create("Pop", 1.f);
        pop->AddTrack("", "LocalScale.x", AnimationCurve::Linear(0, 0, 1, 1));
        pop->AddEvent(1.f, "done", [this](GameObject&, const ClipEvent&) { ++done; });
        icon->SetActive(false);
        anim = icon->AddComponent<Animation>();
        anim->SetClip(pop);
        anim->PlayAutomatically = false;
        icon->SetActive(true);
    }
    float ScaleX() const { return icon->GetTransform()->LocalScale().x; }

    World world;
    Scene& scene = world.GetScene();
    GameObject* icon = nullptr;
    std::shared_ptr<AnimationClip> pop;
    Animation* anim = nullptr;
    int done = 0;
};

TEST_F(AnimLegacy, PosesAtANormalizedTimeOfTheDefaultClip) {
    // Take the default clip's state, set its time, play, sample, stop.
    for (float t : {0.25f, 1.f, 0.f}) {
        AnimationState* state = (*anim)[anim->Clip()->Name];
        ASSERT_NE(state, nullptr);
        // The order matters: Play starts from the time already set, Sample applies the pose
        // without waiting for a frame, and Stop then rewinds the time but not the pose.
        state->SetNormalizedTime(t);
        anim->Play();
        anim->Sample();
        anim->Stop();
        EXPECT_FLOAT_EQ(ScaleX(), t);
        EXPECT_FALSE(anim->IsPlaying());
        EXPECT_FLOAT_EQ(state->Time(), 0) << "stopping rewinds";
        world.Advance(0.5);
        EXPECT_FLOAT_EQ(ScaleX(), t) << "a stopped animation leaves the pose alone";
    }
    // The pass at 1 sampled exactly where "done" sits, so this is not for lack of an event there.
    EXPECT_EQ(done, 0) << "sampling fires no events";
}

TEST_F(AnimLegacy, RestartFromTheBeginningAndRunOnceToTheEnd) {
    anim->Play("Pop");
    world.Advance(0.5);
    EXPECT_NEAR(ScaleX(), 0.5f, 0.02f);

    // Restart: switch the component off and on, stop, time 0, play by name.
    AnimationState* state = anim->GetState("Pop");
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    anim->Stop();
    // `state` was fetched before the component was switched off and on, and must still be the one
    // that Play uses.
    state->SetNormalizedTime(0);
    anim->Play("Pop");
    world.Frame();
    // The scale equals the clip's time in seconds, so after one frame it shows that playback began
    // at 0 and not at the earlier 0.5.
    EXPECT_NEAR(ScaleX(), 1.f / 60.f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Pop"));

    world.Advance(1.0);
    EXPECT_FLOAT_EQ(ScaleX(), 1) << "a Once clip ends on its end pose";
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(done, 1);
    world.Advance(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimLegacy, WrapModesAndAutomaticPlay) {
    struct Case {
        WrapMode wrap;
        bool playingAfter;
        float scaleAfter; // at 1.25 s
    };
    // At 1.25 s of a 1 s clip, Once has stopped on the end pose, Loop is 0.25 into its second lap,
    // and ClampForever holds the end but still counts as playing. Each has passed the event at 1
    // once.
    for (const Case& c : {Case{WrapMode::Once, false, 1.f}, Case{WrapMode::Loop, true, 0.25f},
                          Case{WrapMode::ClampForever, true, 1.f}}) {
        done = 0;
        // Stopping rewinds, so each mode starts from time 0 whatever the previous one left.
        anim->Stop();
        anim->GetState("Pop")->Wrap = c.wrap;
        anim->Play("Pop");
        world.Advance(1.25);
        EXPECT_EQ(anim->IsPlaying(), c.playingAfter) << static_cast<int>(c.wrap);
        EXPECT_NEAR(ScaleX(), c.scaleAfter, 0.02f) << static_cast<int>(c.wrap);
        EXPECT_EQ(done, 1) << static_cast<int>(c.wrap);
    }

    // Playing another clip stops the first and rewinds it.
    auto other = AnimationClip::Create("Wobble", 1.f);
    anim->AddClip(other);
    // Pop is still playing here, because the last case was ClampForever, so there is a running
    // clip for Wobble to stop.
    anim->Play("Wobble");
    EXPECT_FALSE(anim->IsPlaying("Pop"));
    EXPECT_FLOAT_EQ(anim->GetState("Pop")->Time(), 0);

    GameObject* coin = scene.CreateObject("Coin");
    // PlayAutomatically is left at its default, and the clip is set before the object goes on, so
    // enabling alone must start it.
    coin->SetActive(false);
    auto* automatic = coin->AddComponent<Animation>();
    automatic->SetClip(pop);
    coin->SetActive(true);
    EXPECT_TRUE(automatic->IsPlaying("Pop")) << "the default clip plays when enabled";
}

} // namespace
} // namespace engine
