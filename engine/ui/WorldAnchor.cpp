#include "engine/ui/WorldAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void WorldAnchor::Align() {
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    Canvas* canvas = rect ? Canvas::RootOf(rect) : nullptr;
    Camera* camera = ViewCamera ? ViewCamera.Get() : Camera::Main();
    if (!rect || !canvas || !camera) return;
    Transform* target = Target ? Target.Get() : canvas->GetTransform()->Parent();
    if (!target) return;
    Vector3 screen = camera->WorldToScreenPoint(target->Position() + WorldOffset);
    Vector2 point = canvas->ScreenToCanvas({screen.x, screen.y});
    // Anchored at the canvas's lower-left corner, so the anchored position is the canvas point.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(point);
}

} // namespace engine
