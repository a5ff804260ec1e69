// Every screen shape shows the whole floor: the largest level's picture at a 9:16 phone, a 9:20
// phone and a landscape window has each of the floor's four corners on screen, and the board is
// drawn there, not the background.
#include "Picture.h"
#include "app/GameApp.h"
#include "app/art/BoardArt.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/flow/CameraFit.h"
#include "game/flow/GamePlay.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace bp::testing {
namespace {

using engine::Vector3;

// For each screen shape the test runs the game twice at the same size: once in this process, to
// get the camera and the floor's bounds, and once as the real program, which writes a picture. The
// first run's camera turns the floor corners into screen points. Those points are checked against
// the screen's edges, then the picture's colour just inside each one is matched to the board's or
// the background's palette. The comparison holds only while both runs use the same level, size and
// running time.
struct Shape {
    const char* Name;
    int Width, Height;
};

const Shape kShapes[] = {{"Phone9x16", 720, 1280}, {"Phone9x20", 1080, 2400}, {"Landscape", 1280, 720}};
// Used by both runs: stored as the current level for the headless game and passed as --level to
// the program.
constexpr int kLevel = 91; // the largest board

class FloorFitScreenshotTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without the tool
        // reports a skip, not a failure.
        if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    TempDir m_dir;
};

TEST_P(FloorFitScreenshotTest, EveryFloorCornerIsOnScreenAndDrawn) {
    const Shape& shape = GetParam();
    // The same level played headless at the same size tells where the corners are.
    app::GameApp game(app::GameOptions::AtLevel(kLevel, shape.Width, shape.Height));
    for (int i = 0; i < 60; ++i)
        game.Frame(1.0 / 60.0);
    const engine::Camera* camera = GamePlay::Instance()->GameCamera.Get();
    ASSERT_TRUE(camera);
    const auto* fit = camera->GetGameObject()->GetComponent<CameraFit>();
    ASSERT_TRUE(fit);

    const std::string file = (std::filesystem::path(m_dir.Path()) / "floor.png").string();
    const std::string size = std::to_string(shape.Width) + "x" + std::to_string(shape.Height);
    ProgramResult run = RunBlockparkOnXvfb(
        {"--screenshot", file, "--after", "1", "--level", std::to_string(kLevel), "--windowed", size});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    Picture picture;
    ASSERT_TRUE(picture.Load(file)) << run.Output;
    ASSERT_EQ(picture.Width, shape.Width);
    ASSERT_EQ(picture.Height, shape.Height);

    const app::Palette& p = app::BoardPalette();
    const std::vector<Swatch> swatches = {{"board", p.Floor},      {"board", p.Block},
                                          {"board", p.HolePit},    {"board", p.ButtonBase},
                                          {"board", p.PusherCap},  {"board", p.DispenserCap},
                                          {"board", p.BeltFrame},  {"background", camera->ClearColor},
                                          {"background", p.Ground}};
    const float margin = 0.01f * float(std::min(shape.Width, shape.Height));
    for (float x : {fit->FloorMin.x, fit->FloorMax.x})
        for (float z : {fit->FloorMin.z, fit->FloorMax.z}) {
            SCOPED_TRACE("corner (" + std::to_string(x) + ", " + std::to_string(z) + ")");
            const Vector3 corner = camera->WorldToScreenPoint({x, fit->FloorMin.y, z});
            EXPECT_GT(corner.x, margin);
            EXPECT_LT(corner.x, float(shape.Width) - margin);
            EXPECT_GT(corner.y, margin);
            EXPECT_LT(corner.y, float(shape.Height) - margin);
            // A little inside the corner the picture shows the board.
            const float in = 0.25f;
            const Vector3 inside =
                camera->WorldToScreenPoint({x + (x < 3 ? in : -in), fit->FloorMin.y, z + (z < 3 ? in : -in)});
            const Color seen = picture.At(inside.x, inside.y, 1);
            EXPECT_EQ(Nearest(seen, swatches), "board")
                << "at (" << inside.x << ", " << inside.y << "): " << ToString(seen);
        }
}

// The shape's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Desktop, FloorFitScreenshotTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace bp::testing
