#pragma once
// The tutorial overlay: a pop-up whose content (a copy of GuideTemplate with the steps "Step1"
// and "Step2", each with a "finger") shows where to touch. Touches on it go on to the board as
// the touch pad's would; the first touch down hides the current step's finger.

#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/engine_fwd.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/UIScreen.h"

#include <cstdint>

namespace bp {

class GuideScreen : public UISingletonScreen<GuideScreen>,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    // When true the overlay opens without the first step's finger.
    static inline bool IsEnterGame = false;
    engine::TemplateRef GuideTemplate;
    engine::Ref<engine::GameObject> Guide;
    bool IsDestroyed = false;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    engine::Routine FinishStep1();
    void SetInControl(bool b);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* StepObject(const char* name) const;

    int32_t m_step = 0;
    float m_lastClickTime = 0;
};

} // namespace bp
