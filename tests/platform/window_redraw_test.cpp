// The desktop window asks for a frame when its picture is damaged: a window that comes on screen
// is exposed, or moves to a screen of another scale, and the game's next frame draws it although
// nothing in the scene changed. Runs in a child process, on a virtual display when there is none.
#include "engine/core/Redraw.h"
#include "engine/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "support/ChildRun.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <string>

namespace bp::platform {
namespace {

constexpr const char* kChildVariable = "BLOCKPARK_WINDOW_TEST_CHILD";

TEST(WindowRedrawTest, AWindowExposedOnScreenAsksForAFrame) {
    std::string skip;
    if (bp::testing::RanInAChild(kChildVariable, skip)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        return;
    }
    engine::World world;
    world.Frame();
    world.Frame();
    ASSERT_FALSE(engine::Redraw::Requested()) << "a quiet scene asks for nothing";
    DesktopWindow window;
    WindowOptions options;
    options.Width = options.Height = 64;
    options.Visible = true;
    options.FitToScreen = false;
    std::string why;
    ASSERT_TRUE(window.Open(options, why)) << why;
    for (int i = 0; i < 20 && !engine::Redraw::Requested(); ++i)
        window.WaitEvents(0.05);
    EXPECT_TRUE(engine::Redraw::Requested());
    world.Frame();
    EXPECT_TRUE(engine::Redraw::ThisFrame()) << "the frame after the exposure is drawn";
}

// A virtual display has one scale and never changes it, so the test gives the window's own handler
// the event GLFW gives it when the window moves to a screen of another scale.
TEST(WindowRedrawTest, AChangeOfTheScreensScaleAsksForAFrame) {
    std::string skip;
    if (bp::testing::RanInAChild(kChildVariable, skip)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        return;
    }
    DesktopWindow window;
    WindowOptions options;
    options.Width = options.Height = 64;
    options.Visible = false;
    std::string why;
    ASSERT_TRUE(window.Open(options, why)) << why;
    GLFWwindow* handle = glfwGetCurrentContext();
    ASSERT_NE(handle, nullptr);
    GLFWwindowcontentscalefun handler = glfwSetWindowContentScaleCallback(handle, nullptr);
    glfwSetWindowContentScaleCallback(handle, handler);
    ASSERT_NE(handler, nullptr) << "the window listens for a change of scale";
    engine::World world;
    window.PollEvents();
    world.Frame();
    world.Frame();
    ASSERT_FALSE(engine::Redraw::Requested()) << "a quiet scene asks for nothing";
    handler(handle, 2, 2);
    EXPECT_TRUE(engine::Redraw::Requested());
    world.Frame();
    EXPECT_TRUE(engine::Redraw::ThisFrame()) << "the frame after the change of scale is drawn";
}

} // namespace
} // namespace bp::platform
