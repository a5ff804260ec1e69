// The real game draws on demand: a board left alone draws no frames, and no frame in which the
// picture changes goes undrawn: a pushed block, a belt carrying one, a won level's end and its
// screen, the pause screen and the settings panel opening. What the
// player would see is taken from the scene itself each frame (where every drawn mesh and UI
// element is, their colours, texture offsets and texts), apart from the engine's own bookkeeping.
#include "SimFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

#include <cstring>
#include <string>
#include <vector>

namespace bp::testing {
namespace {

struct RedrawFlowTest : SimTest {
    // The picture as numbers: each visible mesh's world matrix and materials, each shown UI
    // element's rectangle on screen, colour and text.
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

    // Plays a one-frame action (a tap, a click), then `frames` more frames; fails on one whose
    // picture changed but was not drawn. Answers how many frames changed the picture.
    int Watch(const std::string& action, int frames) {
        std::vector<float> before = Picture();
        int changed = 0;
        for (int i = 0; i <= frames; ++i) {
            Run(i == 0 ? action : "frames 1");
            std::vector<float> now = Picture();
            if (now != before) {
                ++changed;
                EXPECT_TRUE(engine::Redraw::ThisFrame()) << "frame " << i << " changed the picture, undrawn";
            }
            before = std::move(now);
        }
        return changed;
    }
    int DrawnIn(int frames) {
        uint64_t before = engine::Redraw::FramesDrawn();
        Run("frames " + std::to_string(frames));
        return int(engine::Redraw::FramesDrawn() - before);
    }
};

// From level 4 on the board has no tutorial hand: nothing on it moves by itself.
TEST_F(RedrawFlowTest, ABoardLeftAloneDrawsNoFrames) {
    Run("level 12\nwait 3");
    EXPECT_EQ(DrawnIn(300), 0);
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {5, 0, 3}}, {1, {6, 0, 6}}}));
    Run("wait 3");
    EXPECT_EQ(DrawnIn(300), 0);
}

TEST_F(RedrawFlowTest, WhatMovesAsksForItsFrames) {
    struct Case {
        const char* name;
        json layout;
        std::string action;
        int frames;  // to watch
        int atLeast; // frames that change the picture, at the least
        bool restsFirst = true;
    };
    const std::vector<Case> cases = {
        {"a pushed block", Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}}),
         "tap 0 3", 60, 14},
        {"a belt carrying a block",
         Layout({Button({2, 1, 1}, {Pusher({2, 1, 1}, N)}), Button({5, 1, 3}, json::array())}, {{2, 1, 2}},
                {{1, {6, 0, 6}}}, {{1, {2, 0, 3}}, {1, {3, 0, 3}}, {1, {4, 0, 3}}}),
         "tap 2 1", 180, 180, false},
        {"a won level's end and its screen opening",
         Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}}), "tap 0 3", 300,
         60},
        {"the pause screen opening",
         Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}}),
         "click PauseButton", 60, 1},
        {"the settings panel opening",
         Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {6, 0, 6}}}),
         "click SettingButton", 60, 5},
    };
    Run("level 12");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.layout);
        Run("wait 2");
        // Belts run all the time: their stripes scroll on every frame.
        ASSERT_EQ(DrawnIn(30), c.restsFirst ? 0 : 30);
        EXPECT_GE(Watch(c.action, c.frames), c.atLeast);
        Run("restart");
    }
}

} // namespace
} // namespace bp::testing
