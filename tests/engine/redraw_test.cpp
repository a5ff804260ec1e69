// Drawing on demand: a scene left alone draws no frames; each kind of change to what is drawn
// draws one frame (the one it happens in, or for a destruction the next), moving things draw every frame they
// move, and the timers the frontend waits for are reported while nothing is drawn.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Host : Component {};

std::shared_ptr<Mesh> BoxMesh(float width) {
    MeshBuilder b;
    b.Box({width, 1, 1});
    return b.Build();
}

// The cases change the fixture's scene through its members.
class RedrawTest : public ::testing::Test {
public:
    RedrawTest() {
        camera = scene.CreateObject("Camera")->AddComponent<Camera>();
        block = scene.CreateObject("Block")->AddComponent<MeshRenderer>();
        block->Mesh = BoxMesh(1);
        block->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color::White(), "Block"));
        pivot = scene.CreateObject("Pivot"); // nothing to draw
        canvas = scene.CreateObject<RectTransform>("Canvas")->AddComponent<Canvas>();
        group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
        GameObject* panel = scene.CreateObject<RectTransform>("Panel", canvas->GetTransform());
        image = panel->AddComponent<Image>();
        label = scene.CreateObject<RectTransform>("Text", panel->GetTransform())->AddComponent<Label>();
        label->SetText("Level 1");
        host = pivot->AddComponent<Host>();
        Settle();
    }
    ~RedrawTest() override { Device::SetInfo(DeviceInfo{}); }

    // Runs frames until one is not drawn (the scene is quiet).
    void Settle() {
        for (int i = 0; i < 10 && (world.Frame(), Redraw::ThisFrame()); ++i) {
        }
        ASSERT_FALSE(Redraw::ThisFrame()) << "the scene does not come to rest";
    }
    // Frames drawn out of the next `frames`.
    int DrawnIn(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            world.Frame();
            drawn += Redraw::ThisFrame() ? 1 : 0;
        }
        return drawn;
    }

    World world;
    Scene& scene = world.GetScene();
    Camera* camera = nullptr;
    MeshRenderer* block = nullptr;
    GameObject* pivot = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
    Host* host = nullptr;
};

TEST_F(RedrawTest, ASceneLeftAloneDrawsNothingAfterItsFirstFrame) {
    EXPECT_EQ(Redraw::FramesDrawn(), 1u) << "the World's first frame";
    EXPECT_EQ(DrawnIn(120), 0);
    EXPECT_EQ(Redraw::FramesSkipped(), 121u);
}

TEST_F(RedrawTest, EachChangeToWhatIsDrawnDrawsItsFrameOnce) {
    struct Case {
        const char* name;
        std::function<void(RedrawTest&)> change;
    };
    const std::vector<Case> cases = {
        {"a block moved",
         [](RedrawTest& t) {
             t.block->GetTransform()->SetPosition({1, 0, 0});
         }},
        {"a block turned",
         [](RedrawTest& t) {
             t.block->GetTransform()->SetLocalEulerAngles({0, 30, 0});
         }},
        {"the camera moved",
         [](RedrawTest& t) {
             t.camera->GetTransform()->SetPosition({0, 5, -5});
         }},
        {"the camera's field of view", [](RedrawTest& t) { t.camera->FieldOfView = 40; }},
        {"a material's colour",
         [](RedrawTest& t) { t.block->SharedMaterial()->Color = Color::Hex(0xff0000); }},
        {"a material made matte", [](RedrawTest& t) { t.block->SharedMaterial()->Specular = 0; }},
        {"a texture scrolled",
         [](RedrawTest& t) {
             t.block->SharedMaterial()->MainTextureOffset = {0, 0.25f};
         }},
        {"another mesh", [](RedrawTest& t) { t.block->Mesh = BoxMesh(2); }},
        {"a block hidden", [](RedrawTest& t) { t.block->GetGameObject()->SetActive(false); }},
        {"a renderer switched off", [](RedrawTest& t) { t.block->SetEnabled(false); }},
        {"a block destroyed", [](RedrawTest& t) { t.scene.Destroy(t.block->GetGameObject()); }},
        {"a block made", [](RedrawTest& t) { t.scene.CreateObject("New")->AddComponent<MeshRenderer>(); }},
        {"a UI element moved",
         [](RedrawTest& t) {
             static_cast<RectTransform*>(t.image->GetTransform())->SetAnchoredPosition({5, 0});
         }},
        {"a panel resized",
         [](RedrawTest& t) {
             static_cast<RectTransform*>(t.image->GetTransform())->SetSizeDelta({50, 20});
         }},
        {"an image's colour", [](RedrawTest& t) { t.image->SetColor(Color::Hex(0x00ff00)); }},
        {"a bar filled", [](RedrawTest& t) { t.image->SetFillAmount(0.5f); }},
        {"an image's picture", [](RedrawTest& t) { t.image->SetSprite(std::make_shared<Sprite>()); }},
        {"a text", [](RedrawTest& t) { t.label->SetText("Level 2"); }},
        {"a text's size", [](RedrawTest& t) { t.label->FontSize = 40; }},
        {"a screen faded", [](RedrawTest& t) { t.group->Alpha = 0.5f; }},
        {"the screen's size", [](RedrawTest&) { Device::SetScreenSize(1080, 1920); }},
        {"a frontend asked", [](RedrawTest&) { Redraw::Request(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        // A destroyed object leaves at the end of its frame: the next one is drawn without it.
        EXPECT_EQ(DrawnIn(2), 1);
        EXPECT_EQ(DrawnIn(30), 0) << "once drawn, the picture holds";
    }
}

TEST_F(RedrawTest, SettingWhatIsAlreadyThereOrMovingWhatDrawsNothingDrawsNothing) {
    const std::vector<std::pair<const char*, std::function<void(RedrawTest&)>>> cases = {
        {"the same position",
         [](RedrawTest& t) { t.block->GetTransform()->SetPosition(t.block->GetTransform()->Position()); }},
        {"the same anchors",
         [](RedrawTest& t) {
             auto* rt = static_cast<RectTransform*>(t.image->GetTransform());
             rt->SetAnchors(rt->AnchorMin(), rt->AnchorMax());
             rt->SetOffsetMin(rt->OffsetMin());
         }},
        {"the same text", [](RedrawTest& t) { t.label->SetText("Level 1"); }},
        {"the same colour", [](RedrawTest& t) { t.block->SharedMaterial()->Color = Color::White(); }},
        {"the same screen size",
         [](RedrawTest&) { Device::SetScreenSize(Device::Info().ScreenWidth, Device::Info().ScreenHeight); }},
        {"an object with nothing to draw moved",
         [](RedrawTest& t) {
             t.pivot->GetTransform()->SetPosition({3, 0, 0});
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        change(*this);
        EXPECT_EQ(DrawnIn(5), 0);
    }
}

TEST_F(RedrawTest, MovingThingsDrawEveryFrameTheyMoveAndStopWithThem) {
    struct Case {
        const char* name;
        std::function<void(RedrawTest&)> start;
        int frames; // how many frames it moves
    };
    const std::vector<Case> cases = {
        {"a tweened block",
         [](RedrawTest& t) { Tweens::LocalMoveX(t.block->GetTransform(), 4, 0.5f)->SetEase(Ease::Linear); },
         30},
        {"a fading screen",
         [](RedrawTest& t) {
             CanvasGroup* g = t.group;
             Tweens::To<float>(
                 g, [g] { return g->Alpha; }, [g](float a) { g->Alpha = a; }, 0.f, 0.25f);
         },
         15},
        {"a picture pulsing (an animator's clip)",
         [](RedrawTest& t) {
             auto clip = AnimationClip::Create("Pulse", 0.5f);
             AnimationCurve curve({{0, 1}, {0.2f, 1.3f}, {0.5f, 1}}, Interpolation::Linear);
             clip->AddTrack("", "LocalScale.x", curve);
             auto controller = AnimatorController::Create("Picture");
             controller->AddState(0, "Idle", nullptr);
             controller->AddState(0, "Pulse", clip);
             auto* animator = t.image->GetGameObject()->AddComponent<Animator>();
             animator->SetController(controller);
             animator->Play("Pulse");
         },
         29},
        {"a burst of particles",
         [](RedrawTest& t) {
             GameObject* go = t.scene.CreateObject("Sparks");
             go->SetActive(false);
             auto* ps = go->AddComponent<ParticleSystem>();
             ps->Main.Loop = false;
             ps->Main.Duration = 0.5f;
             ps->Main.StartLifetime = 0.5f;
             ps->Emission.RateOverTime = 0;
             ps->Emission.Bursts = {{0.f, 10}};
             go->SetActive(true);
         },
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(*this);
        for (int i = 0; i < c.frames; ++i) {
            world.Frame();
            ASSERT_TRUE(Redraw::ThisFrame()) << "frame " << i << " of the movement was not drawn";
        }
        // The last step (the end pose, the last particle gone) may fall on the frame after.
        EXPECT_LE(DrawnIn(60), 2);
        EXPECT_EQ(DrawnIn(30), 0) << "still drawing after it stopped";
    }
}

TEST_F(RedrawTest, ATweenOfWhatIsNotDrawnDrawsNothing) {
    float value = 0;
    Tweens::To<float>(
        host, [&] { return value; }, [&](float v) { value = v; }, 1.f, 0.5f);
    EXPECT_EQ(DrawnIn(40), 0);
    EXPECT_FLOAT_EQ(value, 1.f) << "the tween itself ran";
}

Routine WaitScaled(double seconds, int& done) {
    co_await Seconds(seconds);
    ++done;
}
Routine WaitReal(double seconds, int& done) {
    co_await RealSeconds(seconds);
    ++done;
}
Routine WaitFrame() {
    for (;;)
        co_await NextFrame();
}

TEST_F(RedrawTest, TheNextTimerIsReportedInRealSecondsAtTheTimeScale) {
    const double none = std::numeric_limits<double>::infinity();
    EXPECT_EQ(scene.SecondsUntilTimerDue(), none);
    host->StartRoutine(WaitFrame());
    EXPECT_EQ(scene.SecondsUntilTimerDue(), none) << "a wait for a frame has no time";

    int done = 0;
    host->StartRoutine(WaitScaled(2.0, done));
    EXPECT_NEAR(scene.SecondsUntilTimerDue(), 2.0, 1e-6);
    Time::SetTimeScale(0.5f);
    EXPECT_NEAR(scene.SecondsUntilTimerDue(), 4.0, 1e-6) << "game time runs at half speed";
    host->Invoke("Soon", 0.5f, [] {});
    EXPECT_NEAR(scene.SecondsUntilTimerDue(), 1.0, 1e-6);
    host->StartRoutine(WaitReal(0.75, done));
    EXPECT_NEAR(scene.SecondsUntilTimerDue(), 0.75, 1e-6) << "real-time waits ignore the time scale";
    Time::SetTimeScale(0);
    EXPECT_NEAR(scene.SecondsUntilTimerDue(), 0.75, 1e-6) << "paused: only real time comes due";
    Time::SetTimeScale(1);

    // Nothing is drawn meanwhile, and each wait ends on its frame.
    world.Advance(0.5);
    EXPECT_NEAR(scene.SecondsUntilTimerDue(), 0.25, 1.0 / 60 + 1e-6);
    world.Advance(0.3);
    EXPECT_EQ(done, 1) << "the real-time wait of 0.75 s has ended";
    world.Advance(1.3);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(scene.SecondsUntilTimerDue(), none);
    EXPECT_EQ(Redraw::FramesDrawn(), 1u) << "timers ran while nothing was drawn";
}

} // namespace
} // namespace engine
