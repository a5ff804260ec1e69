#include "game/ui/GuideScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/flow/GamePlay.h"

namespace bp {

namespace {
engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->GetTransform()->Find(name);
    return t ? t->GetGameObject() : nullptr;
}
void SetActive(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
} // namespace

engine::GameObject* GuideScreen::StepObject(const char* name) const {
    return Child(Guide.Get(), name);
}

void GuideScreen::Start() {
    Guide = engine::Instantiate(GuideTemplate, nullptr);
    if (Guide) Guide->GetTransform()->SetPosition({0, 0, 0});
    SetActive(StepObject("Step1"), true);
    SetActive(StepObject("Step2"), false);
    m_lastClickTime = static_cast<float>(engine::Time::GameTime());
    if (IsEnterGame) SetActive(Child(StepObject("Step1"), "finger"), false);
}

void GuideScreen::OnPointerDown(engine::PointerEventData& e) {
    if (GamePlay* game = GamePlay::Instance()) game->OnPointerDown(e);
    SetActive(Child(StepObject(m_step == 0 ? "Step1" : "Step2"), "finger"), false);
}

void GuideScreen::OnPointerUp(engine::PointerEventData& e) {
    if (GamePlay* game = GamePlay::Instance()) game->OnPointerUp(e);
}

engine::Routine GuideScreen::FinishStep1() {
    co_await engine::Seconds(0.2);
    SetActive(StepObject("Step1"), false);
    SetActive(StepObject("Step2"), true);
}

void GuideScreen::SetInControl(bool b) {
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(b);
}

void GuideScreen::OnDestroy() {
    UISingletonScreen<GuideScreen>::OnDestroy();
    if (Guide) engine::Destroy(Guide.Get());
    IsDestroyed = true;
}

} // namespace bp
