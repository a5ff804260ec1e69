#pragma once
// A button: calls its click listeners when a press on it is released over it while it is
// interactable, and tints its target graphic by state (normal, pressed, disabled).

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    enum class Transition { None, ColorTint };

    UIEvent<> OnClick;
    // Every button's click, after the button's own listeners: for feedback that all buttons
    // share (a click sound), so no button can be left without it.
    static UIEvent<>& AnyClick();

    Transition TransitionMode = Transition::ColorTint;
    Color NormalColor = Color::White();
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic that the transition tints; the object's own graphic when unset.
    Ref<Graphic> TargetGraphic;

    // The button's own switch.
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Its own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    Graphic* Target() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Canvas groups change without telling their buttons: the tint is brought up to date each frame.
    void LateUpdate() override;

private:
    void RefreshTint();

    bool m_interactable = true;
    bool m_pressed = false;
};

} // namespace engine
