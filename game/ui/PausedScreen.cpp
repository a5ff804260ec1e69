#include "game/ui/PausedScreen.h"

#include "engine/core/Scene.h"

namespace bp {

void PausedScreen::Start() {
    m_hold.Take();
}

void PausedScreen::OnPointerClick(engine::PointerEventData&) {
    engine::Destroy(GetGameObject());
}

void PausedScreen::OnDestroy() {
    UISingletonScreen<PausedScreen>::OnDestroy();
    m_hold.Release();
}

} // namespace bp
