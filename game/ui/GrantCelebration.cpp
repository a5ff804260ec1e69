#include "game/ui/GrantCelebration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bp {

namespace {
constexpr float kPopIn = 0.25f, kFadeOut = 0.4f, kSparkReachX = 340, kSparkReachY = 110;

// The card's scale: up past its size and settling back, as a thing that lands.
float PopScale(float t) {
    if (t >= kPopIn) return 1;
    const float u = t / kPopIn;
    return 0.6f + 0.4f * u + 0.25f * std::sin(u * std::numbers::pi_v<float>);
}
} // namespace

void GrantCelebration::Celebrate(const std::string& title, std::shared_ptr<const engine::Sprite> picture) {
    if (GrantCelebration* c = Instance()) c->Show(title, std::move(picture));
}

void GrantCelebration::Start() {
    if (Card && m_startedAt < 0) Card->SetActive(false);
}

bool GrantCelebration::IsShowing() const {
    return m_startedAt >= 0;
}

void GrantCelebration::Show(const std::string& title, std::shared_ptr<const engine::Sprite> picture) {
    if (Title) Title->SetText(title);
    const bool hasPicture = picture != nullptr;
    if (Picture) Picture->SetSprite(std::move(picture));
    if (PictureFrame) PictureFrame->SetActive(hasPicture);
    if (Card) Card->SetActive(true);
    m_startedAt = engine::Time::RealtimeSinceStartup();
    Update();
}

void GrantCelebration::Update() {
    if (m_startedAt < 0) return;
    const auto t = static_cast<float>(engine::Time::RealtimeSinceStartup() - m_startedAt);
    if (t >= kLength) {
        m_startedAt = -1;
        if (Card) Card->SetActive(false);
        return;
    }
    if (Card) Card->GetTransform()->SetLocalScale(engine::Vector3::One() * PopScale(t));
    if (Group) Group->Alpha = std::clamp((kLength - t) / kFadeOut, 0.f, 1.f);
    // The sparks run out from behind the card, evenly round it, slowing as they go.
    const float reach = 1 - std::pow(1 - std::min(t / 0.8f, 1.f), 3.f);
    for (size_t i = 0; i < Sparks.size(); ++i) {
        if (!Sparks[i]) continue;
        const float angle = 2 * std::numbers::pi_v<float> * float(i) / float(Sparks.size());
        Sparks[i]->SetAnchoredPosition(
            {std::cos(angle) * reach * kSparkReachX, std::sin(angle) * reach * kSparkReachY});
    }
}

} // namespace bp
