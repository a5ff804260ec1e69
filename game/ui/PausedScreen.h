#pragma once
// The pause screen: while it is open the game's scaled time stands still (waits, tweens and the
// board stop); a tap anywhere on it closes it and play goes on, unless something else (an ad)
// still holds time. It is drawn and hit above every other screen.

#include "engine/core/Time.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/UIScreen.h"

namespace bp {

class PausedScreen : public UISingletonScreen<PausedScreen>, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::TimeHold m_hold{"pause"};
};

} // namespace bp
