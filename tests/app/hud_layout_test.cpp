// The HUD's undo button on every phone shape, landscape and tablet: on screen, in the HUD's bottom band (its
// right column in landscape), and clear of the board (the largest level's floor and what stands on it), so
// it never covers a cell.

#include "app/GameApp.h"
#include "app/sim/ScreenProbe.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace bp::testing {
namespace {

using engine::Rect;

struct Shape {
    const char* Name;
    int Width, Height;
};

// Phones from the narrowest to the tallest in use (9:16, 9:19.5, 9:20, 9:21, a small 9:16), and
// a landscape window (whose HUD stands in columns beside the board) and a tablet.
const Shape kShapes[] = {{"Landscape", 1280, 720},    {"Tablet", 820, 1180},     {"Phone9x16", 720, 1280},
                         {"Phone9x19_5", 1170, 2532}, {"Phone9x20", 1080, 2400}, {"Phone9x21", 1080, 2520},
                         {"SmallPhone", 640, 1136},   {"Phone9x18", 720, 1440}};
constexpr int kLevel = 91; // the largest board

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayoutTest : public ::testing::TestWithParam<Shape> {};

TEST_P(HudLayoutTest, TheUndoButtonSitsInTheHudClearOfTheBoard) {
    const Shape& shape = GetParam();
    app::GameApp game(app::GameOptions::AtLevel(kLevel, shape.Width, shape.Height));
    for (int i = 0; i < 60; ++i) // the HUD's entry animation has ended
        game.Frame(1.0 / 60.0);
    const std::optional<Rect> shown = app::ShownRect("UndoButton"), around = app::BoardRect();
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(around.has_value());
    const Rect button = *shown, board = *around;
    SCOPED_TRACE("undo at (" + std::to_string(button.x) + ", " + std::to_string(button.y) + ") " +
                 std::to_string(button.width) + " x " + std::to_string(button.height) + ", board from y " +
                 std::to_string(board.y) + " to " + std::to_string(board.y + board.height));
    EXPECT_GE(button.x, 0);
    EXPECT_GE(button.y, 0);
    EXPECT_LE(button.x + button.width, float(shape.Width));
    EXPECT_LE(button.y + button.height, float(shape.Height));
    // A thumb's width at the least (as the reset beside it), and below the board, or right of it
    // on a landscape screen.
    EXPECT_GE(button.width, 0.08f * float(std::min(shape.Width, shape.Height)));
    EXPECT_FALSE(Overlap(button, board));
    if (shape.Width > shape.Height) {
        EXPECT_GT(button.x, board.x + board.width);
    } else {
        EXPECT_LT(button.y + button.height, board.y);
    }
}

// The rectangle the layout checks hold the HUD off is the board's own: every corner of what the
// largest level's stage draws (its floor and pieces) is seen inside it. A rectangle that shrank would let
// a HUD over the board pass the test above.
TEST_P(HudLayoutTest, TheBoardsRectangleHoldsEveryPieceOnIt) {
    const Shape& shape = GetParam();
    app::GameApp game(app::GameOptions::AtLevel(kLevel, shape.Width, shape.Height));
    for (int i = 0; i < 60; ++i)
        game.Frame(1.0 / 60.0);
    const std::optional<Rect> around = app::BoardRect();
    ASSERT_TRUE(around.has_value());
    const Rect board = *around;
    const Stage* stage = GamePlay::CurrentStage();
    const engine::Camera* camera = GamePlay::Instance()->GameCamera.Get();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(camera, nullptr);
    // The floor's tiles and the level's pieces: whatever the stage draws.
    const std::vector<engine::MeshRenderer*> drawn =
        stage->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_GE(drawn.size(), 49u);
    constexpr float kAir = 1; // a pixel of rounding in the projection
    for (const engine::MeshRenderer* r : drawn) {
        const engine::Bounds b = r->WorldBounds();
        for (float x : {b.Min().x, b.Max().x})
            for (float y : {b.Min().y, b.Max().y})
                for (float z : {b.Min().z, b.Max().z}) {
                    const engine::Vector3 p = camera->WorldToScreenPoint({x, y, z});
                    SCOPED_TRACE(r->GetGameObject()->Name + " corner (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ", " + std::to_string(z) + ") seen at (" +
                                 std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
                    EXPECT_GE(p.x, board.x - kAir);
                    EXPECT_LE(p.x, board.x + board.width + kAir);
                    EXPECT_GE(p.y, board.y - kAir);
                    EXPECT_LE(p.y, board.y + board.height + kAir);
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace bp::testing
