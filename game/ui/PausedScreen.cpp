/*
 * Ties the stopped clock to the screen's lifetime: Start sets the time scale to 0 and OnDestroy
 * restores it to 1, so a removal other than by tap also resumes time.
 */
#include "game/ui/PausedScreen.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace bp {

void PausedScreen::Start() {
    engine::Time::SetTimeScale(0);
}

void PausedScreen::OnPointerClick(engine::PointerEventData&) {
    engine::Destroy(GetGameObject());
}

void PausedScreen::OnDestroy() {
    UISingletonScreen<PausedScreen>::OnDestroy();
    engine::Time::SetTimeScale(1);
}

} // namespace bp
