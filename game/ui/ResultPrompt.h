#pragma once
// The level's end as a full-screen prompt until the result screens exist: "Level N cleared!"
// after a win, a retry prompt after a loss; a tap leads on to the next level or a restart.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/ui/PointerEvents.h"

namespace bp {

class ResultPrompt : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Label> Text;

    void Show(bool success, int level);
    void Hide();
    bool Success() const { return m_success; }

    void OnPointerClick(engine::PointerEventData& e) override;

private:
    bool m_success = false;
};

} // namespace bp
