#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::DrawColor() const {
    Color c = m_color * m_stateTint;
    // Groups fade only the alpha: 0.8 under a group of 0.5 draws at 0.4.
    c.a *= CanvasGroup::EffectiveAlpha(GetTransform());
    return c;
}

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::RootOf(GetTransform());
}

Rect Graphic::CanvasRect() const {
    return LayoutRect(GetTransform());
}

Rect Graphic::ScreenRect() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScreenRectOf(GetTransform()) : Rect{};
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->ScreenRectOf(GetTransform()).Contains(screenPoint)) return false;
    // What a mask clips away is not there to touch.
    const std::optional<Rect> clip = RectMask::ClipOf(GetTransform());
    return !clip || clip->Contains(screenPoint);
}

} // namespace engine
