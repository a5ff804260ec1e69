/*
 * Fades canvas groups over several frames, sets opacity at once, and answers small device and
 * hierarchy queries. Both fades share FadeCo, so the direction comes from the target alpha and not
 * from the method called.
 */
#include "framework/utils/CUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/utils/TransformExtension.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace bp {

engine::Routine CUtils::FadeIn(engine::CanvasGroup* group, float alpha, float duration) {
    return FadeCo(group, alpha, duration);
}

engine::Routine CUtils::FadeOut(engine::CanvasGroup* group, float alpha, float duration) {
    return FadeCo(group, alpha, duration);
}

// Takes a Ref, not a raw pointer, so that it can notice the group's destruction between frames.
engine::Routine CUtils::FadeCo(engine::Ref<engine::CanvasGroup> group, float alpha, float duration) {
    if (!group) co_return;
    const float start = group->Alpha;
    float elapsed = 0;
    while (true) {
        // Tested before the division below, so a duration of 0 never divides by zero. It also ends
        // on the exact target: with duration 0.1 and frames of 0.04, elapsed reaches 0.12 on the
        // third step, and the fourth sets alpha itself.
        if (elapsed >= duration) {
            group->Alpha = alpha;
            co_return;
        }
        elapsed += engine::Time::DeltaTime();
        group->Alpha = engine::math::Lerp(start, alpha, elapsed / duration);
        co_await engine::EndOfFrame();
        // The group may have gone with its object while this routine's owner lives on.
        if (!group) co_return;
    }
}

void CUtils::SetOpacity(engine::SpriteRenderer* spriteRenderer, float opacity) {
    spriteRenderer->Color.a = opacity;
}

void CUtils::SetOpacity(engine::Image* image, float opacity) {
    image->SetAlpha(opacity);
}

void CUtils::SetSpriteOpacityWithChildren(const engine::Ref<engine::GameObject>& obj, float opacity) {
    if (!obj) return;
    if (auto* sprite = obj->GetComponent<engine::SpriteRenderer>()) SetOpacity(sprite, opacity);
    // Goes one level down only; grandchildren keep their opacity.
    for (engine::Transform* child : obj->GetTransform()->Children())
        if (auto* sprite = child->GetGameObject()->GetComponent<engine::SpriteRenderer>())
            SetOpacity(sprite, opacity);
}

bool CUtils::IsIpad() {
    std::string model = engine::Device::Info().Model;
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(model.begin(), model.end(), isSpace);
    auto last = std::find_if_not(model.rbegin(), model.rend(), isSpace).base();
    // For a blank model first is the end and last the beginning, so the range would be reversed;
    // the test yields an empty string instead.
    std::string trimmed = first < last ? std::string(first, last) : std::string();
    std::transform(trimmed.begin(), trimmed.end(), trimmed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return trimmed.starts_with("ipad");
}

// root is dereferenced without a test, so it must not be null.
std::vector<engine::GameObject*> CUtils::GetAllSceneObjects(engine::GameObject* root) {
    std::vector<engine::GameObject*> objects;
    for (engine::Transform* t : TransformExtension::GetAllChildren(root->GetTransform()))
        objects.push_back(t->GetGameObject());
    return objects;
}

} // namespace bp
