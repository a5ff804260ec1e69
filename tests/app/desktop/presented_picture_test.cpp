// The real game drawn by the GL renderer on demand, as the desktop draws it: once a board is at
// rest, a screen is open or a level has ended, the frames that follow are not drawn, and the
// picture they leave is the one the scene draws now. Runs in a child process, on a virtual
// display when there is none.
#include "app/GameApp.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Redraw.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Paths.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"
#include "platform/gl/RenderSystem.h"
#include "support/ChildRun.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace bp::testing {
namespace {

namespace gl = platform::gl;

constexpr const char* kChildVariable = "BLOCKPARK_PICTURE_TEST_CHILD";

TEST(PresentedPictureTest, FramesNotDrawnLeaveThePictureTheSceneDrawsNow) {
    std::string skip;
    if (RanInAChild(kChildVariable, skip)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        return;
    }
    constexpr int kWidth = 360, kHeight = 640;
    platform::DesktopWindow window;
    platform::WindowOptions options;
    options.Visible = false;
    options.Width = options.Height = 64;
    std::string why;
    ASSERT_TRUE(window.Open(options, why)) << why;
    gl::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(window.Flavour(), why)) << why;
    ASSERT_TRUE(renderer.LoadFont(gl::FontFace::Regular, platform::FindFont("DejaVuSans.ttf")));
    renderer.LoadFont(gl::FontFace::Bold, platform::FindFont("DejaVuSans-Bold.ttf"));
    gl::OffscreenTarget target;
    ASSERT_TRUE(target.Create(kWidth, kHeight, why)) << why;

    app::GameApp game(app::GameOptions::AtLevel(3, kWidth, kHeight));
    engine::World* installed = nullptr;
    // Each frame goes through the renderer, as the frontend's do (a restart makes a new World).
    app::ScenarioRunner runner(
        game,
        [&] {
            if (&game.World() != installed) {
                installed = &game.World();
                installed->AddSystem<gl::RenderSystem>(renderer, [&] { return target.Target(); });
            }
            game.Frame();
        },
        60);
    auto run = [&](const std::string& script) {
        std::istringstream in(script);
        std::string line, error;
        std::ostringstream out;
        for (int n = 1; std::getline(in, line); ++n)
            ASSERT_TRUE(runner.RunLine(line, n, out, error)) << error;
    };

    struct Step {
        const char* what;
        const char* script;
    };
    // Level 3 is won by its first button, then the one its hand moves on to.
    const Step steps[] = {
        {"a board at rest", "wait 3"},
        {"the pause screen open", "click PauseButton\nwait 1"},
        {"the pause screen closed", "click PausedScreen\nwait 1"},
        {"a pushed block come to rest, the hand on its next button", "tap 2 3\nidle\nwait 2"},
        {"the settings panel open", "click SettingButton\nwait 1"},
        {"the sound switched off", "click SoundButton\nwait 1"},
        {"the settings panel closed", "click SettingButton\nwait 1"},
        {"a won level's screen", "tap 4 2\nidle\nwait 4"},
    };
    std::vector<uint8_t> before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        run(step.script);
        const uint64_t skipped = engine::Redraw::FramesSkipped();
        run("frames 5");
        ASSERT_EQ(engine::Redraw::FramesSkipped() - skipped, 5u) << "the picture holds still";
        const std::vector<uint8_t> shown = gl::ReadPixels(target.Target());
        EXPECT_NE(shown, before) << "the step shows";
        renderer.Render(game.World().GetScene(), target.Target());
        EXPECT_EQ(shown, gl::ReadPixels(target.Target()));
        before = shown;
    }
}

} // namespace
} // namespace bp::testing
