#pragma once
// The settings panels. Both slide open and closed through an animator ("Open", "Close"); a click
// on the settings button while a clip plays is ignored, and enabling or disabling the panel's
// object snaps it closed. MainScreen's panel hears its clips' ends through an AnimationEvent;
// SettingMenu, the panel reachable in play, is told directly by its clips.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"

namespace bp {

// The open/close state of a settings panel on its animator.
class SettingPanelState {
public:
    void Close(engine::Animator* anim);
    void Click(engine::Animator* anim);
    void OnAnimFinished() { m_settingAniming = false; }
    bool IsClosed() const { return m_settingClose; }
    bool IsAnimating() const { return m_settingAniming; }

private:
    bool m_settingClose = true;
    bool m_settingAniming = false;
};

class SettingMenu : public engine::Component {
public:
    engine::Ref<engine::Animator> Anim;

    void CloseSetting();
    void ClickSetting();
    void OnSettingAnimFinished() { m_panel.OnAnimFinished(); }
    bool IsOpen() const { return !m_panel.IsClosed(); }

protected:
    void OnEnable() override { CloseSetting(); }
    void OnDisable() override { CloseSetting(); }

private:
    SettingPanelState m_panel;
};

} // namespace bp
