// What a player sees on the screens, read from the real scene: white on colour keeps 3 : 1
// (every captioned button of the HUD and of every pop-up), and the progress bar's two level
// circles differ in brightness, not only in hue.
#include "SimFixture.h"
#include "app/art/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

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

} // namespace
} // namespace bp::testing
