// What a player sees on the screens, read from the real scene: white on colour keeps 3 : 1
// (every captioned button of the HUD and of every pop-up), and the progress bar's two level
// circles differ in brightness, not only in hue.
#include "SimFixture.h"
#include "app/art/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GamePlay.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace bp::testing {
namespace {

using app::ContrastRatio;
using app::RelativeLuminance;

const engine::Transform* FindDeep(const engine::Transform* t, std::string_view name) {
    if (t->GetGameObject()->Name == name) return t;
    for (const engine::Transform* child : t->Children())
        if (const engine::Transform* found = FindDeep(child, name)) return found;
    return nullptr;
}

// The colour of the named child's picture or text (the object's own for "").
const engine::Color& ColourOf(const engine::GameObject& obj, std::string_view child) {
    const engine::Transform* t = child.empty() ? obj.GetTransform() : FindDeep(obj.GetTransform(), child);
    static const engine::Color none = engine::Color::Clear();
    if (!t) return none;
    if (auto* image = t->GetGameObject()->GetComponent<engine::Image>()) return image->GetColor();
    if (auto* label = t->GetGameObject()->GetComponent<engine::Label>()) return label->GetColor();
    return none;
}

TEST_F(SimTest, EveryButtonsCaptionReadsOnItsFace) {
    UIManager* ui = UIManager::Instance();
    GameScreen* hud = ui->GameScreen.Get();
    hud->SkipButton->SetActive(true);
    hud->HintButton->SetActive(true);
    ui->ShowSuccScreen();
    ui->ShowCoinReward();
    ui->ShowParkingScreen();
    ui->ShowSkinReward();
    ui->ShowFailUI();
    Run("frames 2");
    int checked = 0;
    for (engine::GameObject* root : {ui->Popup->GetGameObject(), hud->GetGameObject()})
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
            const engine::GameObject& b = *button->GetGameObject();
            const engine::Color face = ColourOf(b, "Face"), ink = ColourOf(b, "Label");
            if (face.a < 0.5f || ink.a < 0.5f) continue; // a text-only button reads on its card
            ++checked;
            EXPECT_GE(ContrastRatio(face, ink), 3.f) << b.Name << ": " << ContrastRatio(face, ink);
        }
    EXPECT_GE(checked, 8) << "Skip, Hint, Next, Restart, Revive, Get, Park it, Continue...";
}

TEST_F(SimTest, TheLevelCirclesDifferInBrightnessAndTheirNumbersRead) {
    engine::GameObject* hud = UIManager::Instance()->GameScreen->GetGameObject();
    const engine::Transform* current = FindDeep(hud->GetTransform(), "CurrLevel");
    const engine::Transform* next = FindDeep(hud->GetTransform(), "NextLevel");
    ASSERT_TRUE(current && next);
    const engine::Color a = ColourOf(*current->GetGameObject(), ""), b = ColourOf(*next->GetGameObject(), "");
    EXPECT_GE(ContrastRatio(a, b), 2.5f) << RelativeLuminance(a) << " beside " << RelativeLuminance(b);
    for (const engine::Transform* disc : {current, next})
        EXPECT_GE(
            ContrastRatio(ColourOf(*disc->GetGameObject(), ""), ColourOf(*disc->GetGameObject(), "Num1")),
            4.5f)
            << disc->GetGameObject()->Name;
}

TEST_F(SimTest, OnEveryScreenShapeTheHudLeavesTheBoardWhole) {
    const engine::DeviceInfo before = engine::Device::Info();
    struct Shape {
        int W, H;
    };
    for (const Shape& shape : {Shape{720, 1280}, Shape{1280, 720}, Shape{844, 390}, Shape{820, 1180}}) {
        SCOPED_TRACE(std::to_string(shape.W) + "x" + std::to_string(shape.H));
        engine::DeviceInfo info = before;
        info.ScreenWidth = shape.W;
        info.ScreenHeight = shape.H;
        engine::Device::SetInfo(info);
        Run("ads fill all 1\nlevel 20\nwait 4\nframes 2");
        GameScreen* hud = UIManager::Instance()->GameScreen.Get();
        const HudInsets reach = hud->BandReach();
        engine::Camera* camera = GamePlay::Instance()->GameCamera.Get();
        // Every corner of the board, from the slab's underside to the pieces' tops, lies between
        // the bands (or the columns) on the screen.
        float lowest = 1e9f, highest = -1e9f, leftmost = 1e9f, rightmost = -1e9f;
        for (float x : {-0.5f, 6.5f})
            for (float y : {0.f, 1.5f})
                for (float z : {-0.5f, 6.5f}) {
                    const engine::Vector3 p = camera->WorldToScreenPoint({x, y, z});
                    lowest = std::min(lowest, p.y);
                    highest = std::max(highest, p.y);
                    leftmost = std::min(leftmost, p.x);
                    rightmost = std::max(rightmost, p.x);
                }
        EXPECT_GE(lowest, reach.Bottom) << "the bottom band over the board";
        EXPECT_LE(highest, float(shape.H) - reach.Top) << "the top band over the board";
        EXPECT_GE(leftmost, reach.Left) << "the left column over the board";
        EXPECT_LE(rightmost, float(shape.W) - reach.Right) << "the right column over the board";
        // The bottom band rides above the banner strip.
        const engine::Rect band =
            engine::Canvas::RootOf(hud->BottomBand.Get())->ScreenRectOf(hud->BottomBand.Get());
        EXPECT_GT(band.y, 0.f) << "lifted over the banner";
    }
    engine::Device::SetInfo(before);
}

TEST_F(SimTest, TheShopsPageOutOfViewIsNeitherDrawnBesideThePanelNorReachable) {
    const engine::DeviceInfo before = engine::Device::Info();
    engine::DeviceInfo info = before;
    info.ScreenWidth = 1280;
    info.ScreenHeight = 720;
    engine::Device::SetInfo(info);
    Run("level 5\nframes 2\nclick Bottom/SkinButton\nwait 1");
    json ui = Dump()["ui"];
    for (int k = 1; k <= 9; ++k) {
        const std::string item = "Item" + std::to_string(k);
        EXPECT_EQ(std::count(ui.begin(), ui.end(), item), 1) << item << " in " << ui;
    }
    engine::Device::SetInfo(before);
}

} // namespace
} // namespace bp::testing
