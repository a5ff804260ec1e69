/*
 * Drives a settings panel through its animator clips, with one flag for open or closed and one
 * that blocks clicks.
 */
#include "game/ui/SettingMenu.h"

#include "engine/anim/Animator.h"

namespace bp {

void SettingPanelState::Close(engine::Animator* anim) {
    // Time 1 is the clip's end, so the panel is closed at once and no finish has to be awaited.
    if (anim) anim->Play("Close", 0, 1.f);
    m_settingClose = true;
    m_settingAniming = false;
}

void SettingPanelState::Click(engine::Animator* anim) {
    if (m_settingAniming) return;
    if (m_settingClose) {
        if (anim) anim->Play("Open", -1, 0.f);
        m_settingClose = false;
    } else {
        if (anim) anim->Play("Close", -1, 0.f);
        m_settingClose = true;
    }
    // Further clicks are refused until OnAnimFinished or Close clears this.
    m_settingAniming = true;
}

void SettingMenu::CloseSetting() {
    m_panel.Close(Anim.Get());
}

void SettingMenu::ClickSetting() {
    m_panel.Click(Anim.Get());
}

} // namespace bp
