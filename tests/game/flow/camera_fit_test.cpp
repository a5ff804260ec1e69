// The game camera's fit: from its place and angle, on every screen shape, the whole floor is on
// screen, the tighter side is used to its share, and the 9:16 reference keeps its field of view.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "game/flow/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace bp {
namespace {

using engine::Vector3;

struct Screen {
    const char* Name;
    int Width, Height;
    bool WidthBinds; // which side the floor fills to its share
};

const Screen kScreens[] = {
    {"Reference9x16", 720, 1280, true},  {"Phone9x20", 1080, 2400, true}, {"Narrow600x1400", 600, 1400, true},
    {"Landscape16x9", 1280, 720, false}, {"Square", 1000, 1000, false},
};

// The game's camera on a screen of that size: 62 degrees down, 23.5 units from the floor's
// centre, a little south.
CameraFit* GameCamera(engine::World& world, int width, int height) {
    engine::Device::SetScreenSize(width, height);
    engine::GameObject* object = world.GetScene().CreateObject("GameCamera");
    object->AddComponent<engine::Camera>();
    const float pitch = 62.f * engine::math::Deg2Rad;
    object->GetTransform()->SetPosition(Vector3{3, 0.5f, 3} +
                                        Vector3{0, std::sin(pitch), -std::cos(pitch)} * 23.5f);
    object->GetTransform()->SetRotation(engine::Quaternion::Euler(62.f, 0, 0));
    return object->AddComponent<CameraFit>();
}

class CameraFitTest : public ::testing::TestWithParam<Screen> {
protected:
    void TearDown() override { engine::Device::SetInfo(engine::DeviceInfo{}); }
};

TEST_P(CameraFitTest, EveryFloorCornerIsOnScreenAndTheTighterSideIsUsedToItsShare) {
    const Screen& screen = GetParam();
    engine::World world;
    CameraFit* fit = GameCamera(world, screen.Width, screen.Height);
    auto* camera = fit->GetGameObject()->GetComponent<engine::Camera>();
    const float referenceHalfWidth = std::tan(19.f * engine::math::Deg2Rad) * (9.f / 16.f);
    fit->WidthShare = CameraFit::FloorExtent(*camera, fit->FloorMin, fit->FloorMax).x / referenceHalfWidth;
    world.Frame();

    if (screen.Width * 16 == screen.Height * 9) {
        EXPECT_NEAR(camera->FieldOfView, 38.f, 1e-3f);
    }
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (float x : {fit->FloorMin.x, fit->FloorMax.x})
        for (float z : {fit->FloorMin.z, fit->FloorMax.z}) {
            const Vector3 p = camera->WorldToScreenPoint({x, fit->FloorMin.y, z});
            EXPECT_GT(p.x, 0) << x << "," << z;
            EXPECT_LT(p.x, float(screen.Width)) << x << "," << z;
            EXPECT_GT(p.y, 0) << x << "," << z;
            EXPECT_LT(p.y, float(screen.Height)) << x << "," << z;
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    // The binding side: the floor spans its share of it (centred, so the widest pair of corners
    // sits at the share's edges); the other side has room to spare.
    const float widthUsed = (right - left) / float(screen.Width);
    const float heightUsed = 2 *
                             std::max(top - float(screen.Height) / 2.f, float(screen.Height) / 2.f - bottom) /
                             float(screen.Height);
    if (screen.WidthBinds) {
        EXPECT_NEAR(widthUsed, fit->WidthShare, 0.01f);
        EXPECT_LT(heightUsed, fit->HeightShare);
    } else {
        EXPECT_NEAR(heightUsed, fit->HeightShare, 0.01f);
        EXPECT_LT(widthUsed, fit->WidthShare);
    }
}

INSTANTIATE_TEST_SUITE_P(Flow, CameraFitTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.Name); });

// The HUD's reach, in pixels from each edge, and where the board (slab to pieces' tops) must lie.
struct Hud {
    const char* Name;
    int Width, Height;
    HudInsets Reach;
};

const Hud kHuds[] = {
    {"BandsOnAPortraitPhone", 720, 1280, {.Top = 340, .Bottom = 378}},
    {"BandsOnATablet", 820, 1180, {.Top = 313, .Bottom = 348}},
    {"ColumnsInALandscapeWindow", 1280, 720, {.Top = 0, .Bottom = 56, .Left = 360, .Right = 360}},
    {"ColumnsOnALandscapePhone", 844, 390, {.Top = 0, .Bottom = 30, .Left = 195, .Right = 195}},
};

class CameraFitHudTest : public ::testing::TestWithParam<Hud> {
protected:
    void TearDown() override { engine::Device::SetInfo(engine::DeviceInfo{}); }
};

TEST_P(CameraFitHudTest, TheBoardLiesInWhatTheHudLeavesAndFillsItOneWay) {
    const Hud& hud = GetParam();
    engine::World world;
    CameraFit* fit = GameCamera(world, hud.Width, hud.Height);
    auto* camera = fit->GetGameObject()->GetComponent<engine::Camera>();
    fit->HudReach = [reach = hud.Reach] { return reach; };
    world.Frame();

    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (float x : {fit->FloorMin.x, fit->FloorMax.x})
        for (float y : {fit->BoardBottomY, fit->BoardTopY})
            for (float z : {fit->FloorMin.z, fit->FloorMax.z}) {
                const Vector3 p = camera->WorldToScreenPoint({x, y, z});
                left = std::min(left, p.x), right = std::max(right, p.x);
                bottom = std::min(bottom, p.y), top = std::max(top, p.y);
            }
    const float w = float(hud.Width), h = float(hud.Height);
    EXPECT_GE(left, hud.Reach.Left);
    EXPECT_LE(right, w - hud.Reach.Right);
    EXPECT_GE(bottom, hud.Reach.Bottom);
    EXPECT_LE(top, h - hud.Reach.Top);
    // Not shrunk past need: one way, the board comes within the air's reach of the HUD (10 px)
    // on a side, or it fills its share of the screen.
    const float gap = std::min({left - hud.Reach.Left, w - hud.Reach.Right - right, bottom - hud.Reach.Bottom,
                                h - hud.Reach.Top - top});
    const float widthUsed = (right - left) / w;
    EXPECT_TRUE(gap <= 10.5f || widthUsed >= fit->WidthShare - 0.01f)
        << "gap " << gap << ", width used " << widthUsed;
}

INSTANTIATE_TEST_SUITE_P(Flow, CameraFitHudTest, ::testing::ValuesIn(kHuds),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace bp
