#pragma once
// The board's touch surface: a full-screen UI element that forwards touches to the controller
// while one exists. It has no state of its own.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace bp {

class TouchPad : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
};

} // namespace bp
