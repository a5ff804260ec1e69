// A renderer set to draw one part of the frame: the scene alone draws no canvas, the interface
// alone draws its canvases premultiplied over a clear picture and makes no GL call in a frame
// whose interface is the one it drew last, and a frame where a camera's canvases lie under a
// later camera is drawn whole by the scene's renderer while the interface's is left clear. Laid
// over the scene's picture, the interface's gives the picture one renderer draws of both.
#include "engine/core/Redraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/gl/RenderSystem.h"
#include "tests/platform/GlCallCounter.h"
#include "tests/platform/RendererFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace bp::platform {
namespace {

using gl::FramePart;

// Colours times their alpha in 8 bits, laid over the scene: a pixel may differ by two levels of
// 255 from the interface blended straight over it.
constexpr int kRounding = 2;

class FramePartTest : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        if (!IsChild()) return;
        std::string why;
        ASSERT_TRUE(m_sceneTarget.Create(kSize, kSize, why)) << why;
        ASSERT_TRUE(m_interfaceTarget.Create(kSize, kSize, why, 0, false)) << why;
        m_scene = RendererFor(FramePart::Scene);
        m_interface = RendererFor(FramePart::Interface);
        m_box = Box("box", {-2, 0, 0}, {3, 1, 3}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)))
                    ->GetGameObject()
                    ->GetTransform();
        m_canvasObject = m_world->GetScene().CreateObject("Canvas");
        m_canvas = m_canvasObject->AddComponent<Canvas>();
        m_canvas->ReferenceResolution = {float(kSize), float(kSize)};
        Transform* root = m_canvasObject->GetTransform();
        // See-through panels, one over the other, across the box, and a label.
        m_panel = UiRect(root, {0, 60, 200, 80})->AddComponent<Image>();
        m_panel->SetColor(Color(1, 1, 1, 0.5f));
        UiRect(root, {50, 40, 100, 60})->AddComponent<Image>()->SetColor(Color(0, 0, 1, 0.4f));
        m_label = UiRect(root, {0, 150, 200, 40})->AddComponent<Label>();
        m_label->SetText("Moves 3");
        m_label->FontSize = 30;
        m_label->SetColor(Color(1, 1, 0));
    }

    std::unique_ptr<gl::GlRenderer> RendererFor(FramePart part) {
        auto renderer = std::make_unique<gl::GlRenderer>();
        renderer->Part = part;
        std::string why;
        EXPECT_TRUE(renderer->Init(m_window.Flavour(), why)) << why;
        EXPECT_TRUE(renderer->LoadFont(gl::FontFace::Regular, FindFont("DejaVuSans.ttf")));
        return renderer;
    }

    // The interface's renderer draws this frame; answers the GL calls it made.
    int DrawInterface() {
        const GlCallCounter counter;
        m_interface->Render(m_world->GetScene(), m_interfaceTarget.Target());
        return counter.Calls();
    }

    std::vector<uint8_t> DrawWith(gl::GlRenderer& renderer, const gl::OffscreenTarget& target) {
        renderer.Render(m_world->GetScene(), target.Target());
        return gl::ReadPixels(target.Target());
    }

    // The colours of a premultiplied picture laid over an opaque one, as a compositor lays them.
    static std::vector<uint8_t> LaidOver(const std::vector<uint8_t>& interface,
                                         const std::vector<uint8_t>& scene) {
        std::vector<uint8_t> out(scene.size());
        for (size_t i = 0; i + 3 < scene.size(); i += 4) {
            const int coverLeft = 255 - interface[i + 3];
            for (size_t c = 0; c < 3; ++c)
                out[i + c] =
                    uint8_t(std::min(255, interface[i + c] + (scene[i + c] * coverLeft + 127) / 255));
            out[i + 3] = 255;
        }
        return out;
    }

    // The largest difference of a colour channel between two pictures (alpha ignored).
    static int LargestColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        EXPECT_EQ(a.size(), b.size());
        int largest = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (i % 4 != 3) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
        return largest;
    }

    // The one renderer's picture of both parts, against the scene's with the interface's over it.
    void ExpectTheTwoMakeTheWhole(const std::vector<uint8_t>& interface) {
        const std::vector<uint8_t> scene = DrawWith(*m_scene, m_sceneTarget);
        const std::vector<uint8_t> whole = DrawWith(m_renderer, m_target);
        EXPECT_LE(LargestColourDifference(LaidOver(interface, scene), whole), kRounding);
    }

    gl::OffscreenTarget m_sceneTarget, m_interfaceTarget;
    std::unique_ptr<gl::GlRenderer> m_scene, m_interface;
    Transform* m_box = nullptr;
    GameObject* m_canvasObject = nullptr;
    Canvas* m_canvas = nullptr;
    Image* m_panel = nullptr;
    Label* m_label = nullptr;
};

TEST_F(FramePartTest, TheSceneAloneDrawsTheCamerasAsTheWholeFrameDoesWithoutItsCanvases) {
    RUN_ON_A_DISPLAY();
    m_world->Frame(1.0 / 60.0);
    const std::vector<uint8_t> scene = DrawWith(*m_scene, m_sceneTarget);
    EXPECT_EQ(m_scene->Stats().Cameras, 1);
    EXPECT_EQ(m_scene->Stats().InterfaceDraws, 0);
    EXPECT_EQ(m_scene->Stats().Glyphs, 0);
    EXPECT_NE(DrawWith(m_renderer, m_target), scene) << "the whole frame shows its canvases";
    m_canvasObject->SetActive(false);
    m_world->Frame(1.0 / 60.0);
    EXPECT_EQ(DrawWith(m_renderer, m_target), scene);
}

TEST_F(FramePartTest, TheInterfaceAloneIsDrawnPremultipliedOverAClearPictureOnlyInFramesWhereItChanged) {
    RUN_ON_A_DISPLAY();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"the box moved",
         [&] {
             m_box->SetPosition({1, 0, 1});
         },
         false},
        {"the box moved on",
         [&] {
             m_box->SetPosition({2, 0, -1});
         },
         false},
        {"a label's text", [&] { m_label->SetText("Moves 4"); }, true},
        {"a panel's colour", [&] { m_panel->SetColor(Color(0, 1, 0, 0.7f)); }, true},
        {"the canvas switched off", [&] { m_canvasObject->SetActive(false); }, true},
        {"the box moved with no canvas",
         [&] {
             m_box->SetPosition({0, 0, 0});
         },
         false},
        {"the canvas switched on", [&] { m_canvasObject->SetActive(true); }, true},
    };
    std::vector<uint8_t> before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        m_world->Frame(1.0 / 60.0);
        const int calls = DrawInterface();
        EXPECT_EQ(calls > 0, step.drawn) << calls << " GL calls";
        const std::vector<uint8_t> interface = gl::ReadPixels(m_interfaceTarget.Target(), true);
        EXPECT_EQ(interface == before, !step.drawn) << "a change shows, and only a change";
        ExpectTheTwoMakeTheWhole(interface);
        before = interface;
    }
    // A canvas hidden and shown again, or cleared by a new size, no longer shows what was drawn:
    // told so, the renderer draws it whole though the interface is the same.
    gl::glBindFramebuffer(GL_FRAMEBUFFER, m_interfaceTarget.Target().Framebuffer);
    gl::glClearColor(1, 0, 0, 1);
    gl::glClear(GL_COLOR_BUFFER_BIT);
    m_interface->PictureGone();
    m_world->Frame(1.0 / 60.0);
    EXPECT_GT(DrawInterface(), 0);
    EXPECT_EQ(gl::ReadPixels(m_interfaceTarget.Target(), true), before);
    // With the canvas off there is nothing at all: every pixel clear.
    m_canvasObject->SetActive(false);
    m_world->Frame(1.0 / 60.0);
    DrawInterface();
    const std::vector<uint8_t> nothing = gl::ReadPixels(m_interfaceTarget.Target(), true);
    EXPECT_TRUE(std::all_of(nothing.begin(), nothing.end(), [](uint8_t v) { return v == 0; }));
}

TEST_F(FramePartTest, ACanvasUnderALaterCameraHasTheSceneDrawTheWholeFrameAndTheInterfaceLeftClear) {
    RUN_ON_A_DISPLAY();
    // A second camera over the right half, drawn after the first, and a green box it sees.
    GameObject* topObject = m_world->GetScene().CreateObject("Top camera");
    auto* top = topObject->AddComponent<Camera>();
    top->Orthographic = true;
    top->OrthographicSize = 5;
    top->Depth = 1;
    top->Viewport = {0.5f, 0, 0.5f, 1};
    top->ClearColor = Color(0.1f, 0.1f, 0.4f, 1);
    topObject->GetTransform()->SetPosition({0, 10, 0});
    topObject->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
    Box("green", {0, 0, 2}, {2, 1, 2}, Material::Create(ShaderKind::Unlit, Color(0, 1, 0)));
    m_canvas->WorldCamera = m_camera;

    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "the box moved" : "the canvas on the first camera");
        if (moved) m_box->SetPosition({1, 0, -1});
        m_world->Frame(1.0 / 60.0);
        const int calls = DrawInterface();
        EXPECT_EQ(calls > 0, !moved) << "cleared once, then left as it is";
        const std::vector<uint8_t> interface = gl::ReadPixels(m_interfaceTarget.Target(), true);
        EXPECT_TRUE(std::all_of(interface.begin(), interface.end(), [](uint8_t v) { return v == 0; }));
        const std::vector<uint8_t> scene = DrawWith(*m_scene, m_sceneTarget);
        EXPECT_GT(m_scene->Stats().InterfaceDraws, 0);
        EXPECT_EQ(scene, DrawWith(m_renderer, m_target)) << "the scene's renderer draws the whole frame";
    }

    // On the last camera drawn, the canvas lies over all of the scene again: each part its own.
    m_canvas->WorldCamera = top;
    m_world->Frame(1.0 / 60.0);
    EXPECT_GT(DrawInterface(), 0);
    const std::vector<uint8_t> interface = gl::ReadPixels(m_interfaceTarget.Target(), true);
    ExpectTheTwoMakeTheWhole(interface);
    EXPECT_EQ(m_scene->Stats().InterfaceDraws, 0);
    EXPECT_EQ(m_scene->Stats().Cameras, 2);
}

// A frontend with a context for each part gives the render step a pass for each: every pass whose
// renderer is ready and whose target is not empty enters its context and draws, in order; the
// frame counts as drawn when any of them drew into its target.
TEST_F(FramePartTest, TheRenderStepDrawsEachReadyPassIntoItsTargetAfterEnteringItsContext) {
    RUN_ON_A_DISPLAY();
    std::string entered;
    bool interfaceShown = true;
    auto& render = m_world->AddSystem<gl::RenderSystem>(std::vector<gl::RenderSystem::Pass>{
        {m_scene.get(), [this] { return m_sceneTarget.Target(); }, [&] { entered += 's'; }},
        {m_interface.get(), [&] { return interfaceShown ? m_interfaceTarget.Target() : gl::RenderTarget{}; },
         [&] { entered += 'i'; }}});
    std::string why;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* entered;
        std::string drew; // into their targets: a pass whose picture holds draws nothing
    };
    auto move = [&] { m_box->SetPosition(m_box->LocalPosition() + Vector3(0.25f, 0, 0)); };
    const Step steps[] = {
        {"the first frame", [] {}, "si", "si"},
        {"nothing changed", [] {}, "", ""},
        {"the interface's target empty", [&] { interfaceShown = false, move(); }, "s", "s"},
        {"the interface's context lost", [&] { interfaceShown = true, m_interface->ContextLost(), move(); },
         "s", "s"},
        {"the scene's context lost too", [&] { m_scene->ContextLost(), move(); }, "", ""},
        {"the interface's back", [&] { EXPECT_TRUE(m_interface->ContextRestored(why)) << why; }, "i", "i"},
        {"the box moved, the scene's context away", move, "i", ""},
        {"the scene's back", [&] { EXPECT_TRUE(m_scene->ContextRestored(why)) << why; }, "si", "s"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        entered.clear();
        m_world->Frame(1.0 / 60.0);
        EXPECT_EQ(entered, step.entered);
        EXPECT_EQ(render.Drew(), !step.drew.empty());
        EXPECT_EQ(std::string(render.PassDrew(0) ? "s" : "") + (render.PassDrew(1) ? "i" : ""), step.drew);
    }
    // The restored interface holds its picture again.
    const std::vector<uint8_t> interface = gl::ReadPixels(m_interfaceTarget.Target(), true);
    EXPECT_TRUE(std::any_of(interface.begin(), interface.end(), [](uint8_t v) { return v != 0; }));
}

} // namespace
} // namespace bp::platform
