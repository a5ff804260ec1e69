#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    if (interactable == m_interactable) return;
    m_interactable = interactable;
    // Otherwise a press held while the button is switched off would still show as pressed once it
    // is switched on again.
    if (!interactable) m_pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return m_interactable && CanvasGroup::AllowsInteraction(GetTransform());
}

Graphic* Button::Target() const {
    return TargetGraphic ? TargetGraphic.Get() : GetComponent<Graphic>();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    RefreshTint();
}

void Button::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    RefreshTint();
}

UIEvent<>& Button::AnyClick() {
    static UIEvent<> event;
    return event;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
    // Static: a listener may have taken the button away at once, and the click still happened.
    AnyClick().Invoke();
}

void Button::OnEnable() {
    RefreshTint();
}

void Button::OnDisable() {
    m_pressed = false;
    if (Graphic* g = Target(); g && TransitionMode == Transition::ColorTint) g->SetStateTint(Color::White());
}

void Button::LateUpdate() {
    RefreshTint();
}

void Button::RefreshTint() {
    if (TransitionMode != Transition::ColorTint) return;
    Graphic* g = Target();
    if (!g) return;
    g->SetStateTint(!IsInteractable() ? DisabledColor : (m_pressed ? PressedColor : NormalColor));
}

} // namespace engine
