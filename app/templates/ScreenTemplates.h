#pragma once
// The screens of the game, built by code for a portrait phone (720 × 1280 canvas units): the
// HUD with its settings panel, the main screen, and the templates of the
// pop-ups (success, fail, pause, tutorial overlay). Every button's object is named after the
// field or handler it serves (ResetButton, PauseButton, SettingButton, SkinButton, SkipButton,
// SoundButton, VibratorButton, NextButton, RestartButton, ReviveButton, BtnNoThanks, ...), so
// tools and tests find them by name.

#include "engine/core/Template.h"
#include "engine/engine_fwd.h"

#include <vector>

namespace bp {
class GameScreen;
class MainScreen;
class CoinUI;
} // namespace bp

namespace bp::app {

struct ScreenTemplates {
    engine::TemplateRef SuccScreen;
    engine::TemplateRef FailScreen;
    engine::TemplateRef PausedScreen;
    engine::TemplateRef GuideScreen;

    // The result and pause screens, whose pictures are worth drawing before they first open.
    std::vector<engine::TemplateRef> PopUps() const;
};

// Registers the UI properties the screens' clips animate ("RectTransform.AnchoredPosition.x|y",
// "CanvasGroup.Alpha"); safe to call again.
void RegisterUiAnimationProperties();

ScreenTemplates MakeScreenTemplates();
// Builds a pop-up once under an inactive parent and throws it away, so the pictures it draws are
// made before the game is played rather than in the frame the screen opens.
void WarmScreenTemplate(engine::Scene& scene, const engine::TemplateRef& popUp);

struct HudHandles {
    GameScreen* Hud = nullptr;
    CoinUI* Coins = nullptr;
};
// The HUD under the canvas; the shop panel that its skin button opens comes with the shop's
// templates.
HudHandles BuildHud(engine::Transform* canvas);
MainScreen* BuildMainScreen(engine::Transform* canvas);

} // namespace bp::app
