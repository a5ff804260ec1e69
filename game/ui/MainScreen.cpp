/*
 * Passes input on the main screen to its two users: a press starts play, and a settings click goes
 * to m_panel together with the animator. The panel learns that a slide has ended through the
 * animation event subscribed in Awake.
 */
#include "game/ui/MainScreen.h"

#include "engine/anim/Animator.h"
#include "framework/utils/AnimationEvent.h"
#include "game/flow/GamePlay.h"

namespace bp {

void MainScreen::Awake() {
    if (SettingAnimEvent)
        SettingAnimEvent->onAnimFinished.Subscribe<&MainScreen::OnSettingAnimFinished>(this);
}

void MainScreen::OnDestroy() {
    // Mirrors Awake, so the event keeps no handler to a destroyed screen.
    if (SettingAnimEvent)
        SettingAnimEvent->onAnimFinished.Unsubscribe<&MainScreen::OnSettingAnimFinished>(this);
}

void MainScreen::CloseSetting() {
    m_panel.Close(SettingAnimator.Get());
}

void MainScreen::ClickSetting() {
    m_panel.Click(SettingAnimator.Get());
}

void MainScreen::OnPointerDown(engine::PointerEventData&) {
    if (GamePlay* game = GamePlay::Instance()) game->Play();
}

} // namespace bp
