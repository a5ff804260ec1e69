// The real game draws on demand, at 30, 60 and 144 frames a second: a board left alone draws no
// frames, and no frame in which the picture changes goes undrawn, whatever moves: a pushed block,
// a belt, a won level's end and its screen, the pause and settings screens, the tutorial's and the
// hint's hands, an undo's rewind, the shop's roulette and the car's celebration, a turned screen.
// What the player would see is taken from the scene itself each frame (where every drawn mesh,
// particle and UI element is, their colours, texture offsets and texts), apart from the engine's
// own bookkeeping.
#include "SimFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/progress/Game.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace bp::testing {
namespace {

struct RedrawFlowTest : SimTest, ::testing::WithParamInterface<double> {
    RedrawFlowTest() : SimTest(GetParam()) {}
    using SimTest::Run;

    // The picture as numbers: each visible mesh's world matrix and materials, each live
    // particle, each shown UI element's rectangle on screen, colour and text.
    std::vector<float> Picture() {
        std::vector<float> p;
        auto add = [&p](const auto& value) {
            const auto* f = reinterpret_cast<const float*>(&value);
            p.insert(p.end(), f, f + sizeof(value) / sizeof(float));
        };
        engine::Scene& scene = runner.App().World().GetScene();
        for (const engine::MeshRenderer* r : engine::MeshRenderer::All(&scene)) {
            if (!r->IsVisible() || !r->Mesh) continue;
            add(r->GetTransform()->LocalToWorldMatrix());
            for (const auto& m : r->SharedMaterials())
                if (m) add(m->Color), add(m->MainTextureOffset);
        }
        for (const engine::ParticleSystem* ps : engine::ParticleSystem::All(&scene)) {
            if (!ps->IsActiveAndEnabled()) continue;
            for (const auto& particle : ps->Particles())
                add(particle.Position), add(particle.Color), p.push_back(particle.Size);
        }
        for (const engine::Graphic* g : engine::Graphic::All(&scene)) {
            if (!g->IsActiveAndEnabled()) continue;
            add(g->ScreenRect());
            add(g->DrawColor());
            if (const auto* label = dynamic_cast<const engine::Label*>(g))
                for (char c : label->Text())
                    p.push_back(float(c));
        }
        return p;
    }

    // Plays `act` (a tap, a click: one frame), then frames for `seconds` more; fails on one whose
    // picture changed but was not drawn. Answers how many frames changed the picture.
    int Watch(const std::function<void(RedrawFlowTest&)>& act, double seconds) {
        std::vector<float> before = Picture();
        int changed = 0;
        const int frames = Frames(seconds);
        for (int i = 0; i <= frames; ++i) {
            if (i == 0)
                act(*this);
            else
                Run("frames 1");
            std::vector<float> now = Picture();
            if (now != before) {
                ++changed;
                EXPECT_TRUE(engine::Redraw::ThisFrame()) << "frame " << i << " changed the picture, undrawn";
            }
            before = std::move(now);
        }
        return changed;
    }
    int DrawnIn(double seconds) {
        uint64_t before = engine::Redraw::FramesDrawn();
        Run("frames " + std::to_string(Frames(seconds)));
        return int(engine::Redraw::FramesDrawn() - before);
    }
    static int Frames(double seconds) { return int(std::lround(seconds * GetParam())); }
};

// One script line, played as the watched action.
std::function<void(RedrawFlowTest&)> Line(std::string line) {
    return [line = std::move(line)](RedrawFlowTest& t) { t.Run(line); };
}

// From level 4 on the board has no tutorial hand: nothing on it moves by itself.
TEST_P(RedrawFlowTest, ABoardLeftAloneDrawsNoFrames) {
    Run("level 12\nwait 3");
    EXPECT_EQ(DrawnIn(5), 0);
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {5, 0, 3}}, {1, {6, 0, 6}}}));
    Run("wait 3");
    EXPECT_EQ(DrawnIn(5), 0);
}

TEST_P(RedrawFlowTest, WhatMovesAsksForItsFrames) {
    const json pushOne = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}});
    struct Case {
        const char* name;
        json layout; // null: the stored level's own
        std::function<void(RedrawFlowTest&)> setUp, act;
        double seconds;  // to watch
        double atLeast;  // of them the picture changes in, as a share of the frames watched
        bool restsFirst; // nothing moves before the action
    };
    const std::vector<Case> cases = {
        {"a pushed block", pushOne, nullptr, Line("tap 0 3"), 1, 0.2, true},
        {"a belt carrying a block",
         Layout({Button({2, 1, 1}, {Pusher({2, 1, 1}, N)}), Button({5, 1, 3}, json::array())}, {{2, 1, 2}},
                {{1, {6, 0, 6}}}, {{1, {2, 0, 3}}, {1, {3, 0, 3}}, {1, {4, 0, 3}}}),
         nullptr, Line("tap 2 1"), 3, 1, false},
        {"a won level's end, its sparks and its screen opening",
         Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}}), nullptr,
         Line("tap 0 3"), 5, 0.2, true},
        {"the pause screen opening", pushOne, nullptr, Line("click PauseButton"), 1, 0.01, true},
        {"the settings panel opening", pushOne, nullptr, Line("click SettingButton"), 1, 0.08, true},
        {"the tutorial's hand moving on to its next button", nullptr,
         [](RedrawFlowTest& t) { t.Run("level 3\nwait 2"); }, Line("tap 2 3"), 2, 0.1, true},
        {"the hint's hand and note", RowLevel(),
         [](RedrawFlowTest& t) {
             t.Run("tap 3 2\nidle\nclick HintButton");
             UIManager::Instance()->GameScreen->Hints().WaitReady();
         },
         Line("frames 1"), 2, 0.1, false},
        {"an undo's rewind", RowLevel(), [](RedrawFlowTest& t) { t.Run("tap 1 3\nidle\nwait 2"); },
         Line("click UndoButton"), 1, 0.1, true},
        {"the shop's roulette and the car's celebration", pushOne,
         [](RedrawFlowTest& t) {
             Game::User().Coins.SetValue(100);
             t.Run("click Bottom/SkinButton\nwait 2");
         },
         Line("click Buy100Button"), 10, 0.1, false},
        {"the screen turned on its side", pushOne, nullptr,
         [](RedrawFlowTest& t) {
             engine::Device::SetScreenSize(1280, 720);
             t.Run("frames 1");
         },
         1, 0.01, true},
    };
    const engine::DeviceInfo screen = engine::Device::Info();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("level 12");
        if (!c.layout.is_null()) Load(c.layout);
        Run("wait 2");
        if (c.setUp) c.setUp(*this);
        if (c.restsFirst) {
            ASSERT_EQ(DrawnIn(0.5), 0) << "nothing moves before the action";
        }
        const int changed = Watch(c.act, c.seconds);
        EXPECT_GE(changed, std::max(1, int(c.atLeast * Frames(c.seconds)))) << "of " << Frames(c.seconds);
        engine::Device::SetInfo(screen);
        Run("restart");
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, RedrawFlowTest, ::testing::Values(30.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(int(info.param)) + "fps"; });

} // namespace
} // namespace bp::testing
