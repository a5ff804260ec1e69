#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

std::optional<Rect> RectMask::ClipOf(const Transform* transform) {
    std::optional<Rect> clip;
    for (const Transform* t = transform; t; t = t->Parent()) {
        const RectMask* mask = t->GetGameObject()->GetComponent<RectMask>();
        if (!mask || !mask->IsActiveAndEnabled()) continue;
        const Canvas* canvas = Canvas::RootOf(t);
        if (!canvas) continue;
        const Rect r = canvas->ScreenRectOf(t);
        if (!clip) {
            clip = r;
            continue;
        }
        const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        const float x1 = std::min(clip->x + clip->width, r.x + r.width);
        const float y1 = std::min(clip->y + clip->height, r.y + r.height);
        clip = Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    return clip;
}

} // namespace engine
