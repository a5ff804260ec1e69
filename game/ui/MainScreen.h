#pragma once
// The main screen, the hall layout: a touch anywhere outside its buttons starts play, and it
// carries a settings panel that slides open and closed.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/SettingMenu.h"

namespace bp {

class AnimationEvent;

class MainScreen : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::Animator> SettingAnimator;
    engine::Ref<AnimationEvent> SettingAnimEvent;
    // Lowered whenever the game layout is shown.
    bool NeedClickToStart = true;

    void CloseSetting();
    void ClickSetting();
    void OnSettingAnimFinished() { m_panel.OnAnimFinished(); }
    bool IsSettingOpen() const { return !m_panel.IsClosed(); }
    void OnPointerDown(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override { CloseSetting(); }
    void OnDisable() override { CloseSetting(); }
    void OnDestroy() override;

private:
    SettingPanelState m_panel;
};

} // namespace bp
