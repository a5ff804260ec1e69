// Sequences: tweens and callbacks placed by append, join, insert and intervals, their start
// values, killing and completing them, the time scale, and placed tweens whose target dies.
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
// Sequences

struct SequenceTest : TweenTest {};

struct SequenceFrame {
    int frame;
    Vector3 position; // x: A, y: B, z: C
    float scaleX;     // D
};

TEST_F(SequenceTest, PlacesTweensAndCallbacksByAppendJoinInsertAndIntervals) {
    Transform* t = NewTransform();
    auto linear = [](const TweenPtr& tween) { return tween->SetEase(Ease::Linear); };
    uint64_t firstCall = 0, secondCall = 0, done = 0;
    SequencePtr seq = Tweens::CreateSequence()
                          ->Append(linear(Tweens::LocalMoveX(t, 1, 0.5f))) // A 0 - 0.5
                          ->Join(linear(Tweens::LocalMoveY(t, 1, 0.25f)))  // B 0 - 0.25
                          ->AppendInterval(0.25f)                          // to 0.75
                          ->AppendCallback([&] { firstCall = Time::FrameCount(); })
                          ->Append(linear(Tweens::LocalMoveZ(t, 1, 0.25f)))     // C 0.75 - 1
                          ->Insert(0.125f, linear(Tweens::ScaleX(t, 2, 0.25f))) // D 0.125 - 0.375
                          ->InsertCallback(0.25f, [&] { secondCall = Time::FrameCount(); })
                          ->PrependInterval(0.25f) // everything a quarter second later
                          ->OnComplete([&] { done = Time::FrameCount(); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    const SequenceFrame frames[] = {
        {4, {0, 0, 0}, 1},
        {6,
         {
             0.25f,
             0.5f,
             0,
         },
         1},
        {8, {0.5f, 1, 0}, 1.5f},
        {12, {1, 1, 0}, 2},
        {16, {1, 1, 0}, 2},
        {18, {1, 1, 0.5f}, 2},
        {20, {1, 1, 1}, 2},
    };
    int frame = 0;
    for (const SequenceFrame& f : frames) {
        world.RunFrames(f.frame - frame);
        frame = f.frame;
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        EXPECT_TRUE(Near(t->LocalPosition(), f.position));
        EXPECT_NEAR(t->LocalScale().x, f.scaleX, 1e-5f);
        EXPECT_EQ(seq->IsPlaying(), frame < 20);
    }
    EXPECT_EQ(secondCall, 8u);
    EXPECT_EQ(firstCall, 16u);
    EXPECT_EQ(done, 20u);
}

TEST_F(SequenceTest, ATweenPlacedAfterACallbackStartsFromTheValueTheCallbackSet) {
    Transform* camera = NewTransform("camera");
    Tweens::CreateSequence()
        ->Append(Tweens::MoveX(camera, 4, 0.5f))
        ->AppendCallback([camera] {
            camera->SetPosition({10, 0, 0});
        })
        ->Append(Tweens::MoveX(camera, 12, 0.5f)->SetEase(Ease::Linear));
    world.RunFrames(8);
    EXPECT_EQ(camera->Position().x, 10.f); // the first move ended, the callback ran, the second began
    world.RunFrames(4);
    EXPECT_NEAR(camera->Position().x, 11.f, 1e-5f);
    world.RunFrames(4);
    EXPECT_EQ(camera->Position().x, 12.f);
}

struct SequenceEndCase {
    const char* name;
    std::function<void(Sequence&)> end;
    std::vector<std::string> log;
    bool reachesEnd;
};

TEST_F(SequenceTest, KillingKillsWhatItPlacedAndCompletingRunsEverythingInOrder) {
    const SequenceEndCase cases[] = {
        {"Kill()", [](Sequence& s) { s.Kill(); }, {}, false},
        {"Kill(true)", [](Sequence& s) { s.Kill(true); }, {"a", "call", "b", "sequence"}, true},
        {"Complete()", [](Sequence& s) { s.Complete(); }, {"a", "call", "b", "sequence"}, true},
        {"CompleteAll without callbacks",
         [](Sequence&) { Tweens::CompleteAll(Scene::Current()->Find("owner"), false); },
         {},
         true},
    };
    for (const SequenceEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = NewTransform();
        GameObject* owner = scene.CreateObject("owner");
        std::vector<std::string> log;
        auto note = [&log](const char* what) { return [&log, what] { log.push_back(what); }; };
        TweenPtr a = Tweens::LocalMoveX(t, 1, 0.5f)->SetEase(Ease::Linear)->OnComplete(note("a"));
        TweenPtr b = Tweens::LocalMoveY(t, 1, 0.5f)->OnComplete(note("b"));
        SequencePtr seq = Tweens::CreateSequence()
                              ->Append(a)
                              ->AppendCallback(note("call"))
                              ->Append(b)
                              ->SetTarget(owner)
                              ->OnComplete(note("sequence"));
        world.RunFrames(4);
        c.end(*seq);
        EXPECT_FALSE(seq->IsPlaying());
        EXPECT_FALSE(a->IsPlaying());
        EXPECT_FALSE(b->IsPlaying());
        EXPECT_EQ(log, c.log);
        Vector3 expected = c.reachesEnd ? Vector3{1, 1, 0} : Vector3{0.5f, 0, 0};
        EXPECT_TRUE(Near(t->LocalPosition(), expected));
        world.RunFrames(20);
        EXPECT_TRUE(Near(t->LocalPosition(), expected));
        EXPECT_EQ(log, c.log);
        Destroy(owner);
        world.Frame();
    }
}

TEST_F(SequenceTest, AnUnscaledSequenceRunsAtTimeScaleZero) {
    auto* flash = scene.CreateObject("flash")->AddComponent<Tinted>();
    Transform* held = NewTransform();
    Time::SetTimeScale(0);
    Tweens::CreateSequence()
        ->Append(Tweens::ToAlpha(flash, &Tinted::GetColor, &Tinted::SetColor, 0.5f, 0.5f))
        ->AppendCallback([flash] { flash->GetGameObject()->SetActive(false); })
        ->SetUpdate(true);
    SequencePtr scaled = Tweens::CreateSequence()->Append(Tweens::LocalMoveX(held, 1, 0.5f));
    world.RunFrames(8);
    EXPECT_EQ(flash->GetColor().a, 0.5f);
    EXPECT_FALSE(flash->GetGameObject()->ActiveSelf());
    EXPECT_EQ(X(held), 0.f);
    EXPECT_TRUE(scaled->IsPlaying());
}

TEST_F(SequenceTest, APlacedTweenWhoseTargetDiesIsDroppedAndTheSequenceGoesOn) {
    GameObject* doomed = scene.CreateObject("doomed");
    Transform* kept = NewTransform("kept");
    int doomedDone = 0, called = 0, done = 0;
    Tweens::CreateSequence()
        ->Append(Tweens::LocalMoveX(doomed->GetTransform(), 1, 0.5f)->OnComplete([&] { ++doomedDone; }))
        ->AppendCallback([&] { ++called; })
        ->Append(Tweens::LocalMoveX(kept, 1, 0.5f))
        ->OnComplete([&] { ++done; });
    world.RunFrames(2);
    Destroy(doomed);
    world.RunFrames(20);
    EXPECT_EQ(doomedDone, 0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(X(kept), 1.f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, RefusesTweensItCannotDrive) {
    Transform* t = NewTransform();
    TweenPtr running = Tweens::LocalMoveX(t, 1, 1.0f);
    world.Frame();
    SequencePtr other = Tweens::CreateSequence();
    TweenPtr taken = Tweens::LocalMoveY(t, 1, 1.0f);
    other->Append(taken);
    SequencePtr outer = Tweens::CreateSequence();
    SequencePtr inner = Tweens::CreateSequence();
    outer->Append(inner);
    struct Case {
        const char* name;
        SequencePtr into;
        TweenPtr tween;
    };
    const Case cases[] = {
        {"already running", Tweens::CreateSequence(), running},
        {"in another sequence", Tweens::CreateSequence(), taken},
        {"endless loops", Tweens::CreateSequence(), Tweens::LocalMoveZ(t, 1, 1.0f)->SetLoops(-1)},
        {"itself", outer, outer},
        {"its parent", inner, outer},
        {"nothing", Tweens::CreateSequence(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        float before = c.into->Duration();
        c.into->Append(c.tween);
        EXPECT_TRUE(log.Contains("Sequence::Append", LogLevel::Error));
        EXPECT_EQ(c.into->Duration(), before);
    }
    world.RunFrames(16);
    EXPECT_FALSE(running->IsPlaying()); // it ran on its own
    EXPECT_EQ(X(t), 1.f);
    EXPECT_EQ(t->LocalPosition().y, 1.f); // driven once, by `other`
}

} // namespace
