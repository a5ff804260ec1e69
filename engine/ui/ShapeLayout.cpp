#include "engine/ui/ShapeLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ShapeLayout::Placement ShapeLayout::Placement::At(Vector2 anchor, Vector2 position, Vector2 size) {
    return {.AnchorMin = anchor, .AnchorMax = anchor, .Position = position, .Size = size};
}

void ShapeLayout::SetLandscape(std::optional<Placement> placement, std::shared_ptr<const Sprite> sprite) {
    m_landscape = placement;
    m_landscapeSprite = std::move(sprite);
    m_shape = Shape::Unset;
    Fit();
}

void ShapeLayout::Capture() {
    // What the template built is the portrait placement.
    m_captured = true;
    if (const auto* rect = dynamic_cast<const RectTransform*>(GetTransform())) {
        const Vector3& scale = rect->LocalScale();
        m_portrait = {.AnchorMin = rect->AnchorMin(),
                      .AnchorMax = rect->AnchorMax(),
                      .Pivot = rect->Pivot(),
                      .Position = rect->AnchoredPosition(),
                      .Size = rect->SizeDelta(),
                      .Scale = {scale.x, scale.y}};
    }
    if (const auto* image = GetGameObject()->GetComponent<Image>()) m_portraitSprite = image->GetSprite();
}

void ShapeLayout::Fit() {
    const Canvas* canvas = Canvas::RootOf(GetTransform());
    const Shape shape = canvas && canvas->InLandscape() ? Shape::Landscape : Shape::Portrait;
    // Only a turn of the screen moves the element: between turns, animations and the game may
    // move it as they like.
    if (shape == m_shape) return;
    if (!m_captured) Capture();
    m_shape = shape;
    const bool landscape = shape == Shape::Landscape;
    Apply(landscape && m_landscape ? *m_landscape : m_portrait);
    if (auto* image = GetGameObject()->GetComponent<Image>(); image && m_landscapeSprite)
        image->SetSprite(landscape ? m_landscapeSprite : m_portraitSprite);
}

void ShapeLayout::Apply(const Placement& p) {
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    if (!rect) return;
    rect->SetAnchors(p.AnchorMin, p.AnchorMax);
    rect->SetPivot(p.Pivot);
    rect->SetSizeDelta(p.Size);
    rect->SetAnchoredPosition(p.Position);
    rect->SetLocalScale({p.Scale.x, p.Scale.y, rect->LocalScale().z});
}

} // namespace engine
