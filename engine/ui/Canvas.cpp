#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
void Collect(const Transform* t, bool raycastOnly, std::vector<Graphic*>& out, bool top = true) {
    const GameObject* obj = t->GetGameObject();
    if (!obj->ActiveSelf()) return;
    // A switched-off canvas hides its tree; a nested one that sorts itself is drawn on its own.
    for (const Canvas* c : obj->GetComponents<Canvas>())
        if (!c->Enabled() || (!top && c->OverrideSorting)) return;
    if (raycastOnly)
        for (const CanvasGroup* g : obj->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->BlocksRaycasts) return;
    for (Graphic* g : obj->GetComponents<Graphic>())
        if (g->Enabled() && (!raycastOnly || g->RaycastTarget)) out.push_back(g);
    for (const Transform* child : t->Children())
        Collect(child, raycastOnly, out, false);
}

// Whether a switched-off canvas above the transform hides it.
bool HiddenAbove(const Transform* t) {
    for (const Transform* up = t->Parent(); up; up = up->Parent())
        for (const Canvas* c : up->GetGameObject()->GetComponents<Canvas>())
            if (!c->Enabled()) return true;
    return false;
}
} // namespace

// The search starts at the parent, so the canvas never counts itself, and disabled canvases above
// are ignored.
bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        for (const Canvas* c : t->GetGameObject()->GetComponents<Canvas>())
            if (c->Enabled()) return false;
    return true;
}

bool Canvas::SortsItself() const {
    return IsRoot() || OverrideSorting;
}

std::vector<Canvas*> Canvas::DrawOrder(const Scene* scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : All(scene))
        if (c->IsActiveAndEnabled() && c->SortsItself() && !HiddenAbove(c->GetTransform())) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    return out;
}

Canvas* Canvas::RootOf(const Transform* transform) {
    Canvas* root = nullptr;
    // Each enabled canvas found replaces the previous one, so the outermost is left when the walk
    // reaches the top.
    for (const Transform* t = transform; t; t = t->Parent())
        for (Canvas* c : t->GetGameObject()->GetComponents<Canvas>())
            if (c->Enabled()) root = c;
    return root;
}

Vector2 Canvas::ScreenSize() const {
    const DeviceInfo& info = Device::Info();
    return {static_cast<float>(info.ScreenWidth), static_cast<float>(info.ScreenHeight)};
}

bool Canvas::InLandscape() const {
    if (const Canvas* root = RootOf(GetTransform()); root && root != this) return root->InLandscape();
    const Vector2 screen = ScreenSize();
    return screen.x > screen.y && LandscapeResolution.x > 0 && LandscapeResolution.y > 0;
}

Vector2 Canvas::Reference() const {
    if (const Canvas* root = RootOf(GetTransform()); root && root != this) return root->Reference();
    return InLandscape() ? LandscapeResolution : ReferenceResolution;
}

float Canvas::ScaleFactor() const {
    if (const Canvas* root = RootOf(GetTransform()); root && root != this) return root->ScaleFactor();
    const Vector2 screen = ScreenSize(), reference = Reference();
    if (reference.x <= 0 || reference.y <= 0) return 1.f;
    float s = std::min(screen.x / reference.x, screen.y / reference.y);
    return s > 0 ? s : 1.f;
}

Vector2 Canvas::Size() const {
    if (Match == ScreenMatch::Letterbox) return Reference();
    return ScreenSize() / ScaleFactor();
}

Rect Canvas::ScreenRect() const {
    Vector2 screen = ScreenSize();
    if (Match == ScreenMatch::Expand) return {0, 0, screen.x, screen.y};
    float s = ScaleFactor();
    const Vector2 reference = Reference();
    float w = reference.x * s, h = reference.y * s;
    return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    Rect r = ScreenRect();
    return Vector2{r.x, r.y} + p * ScaleFactor();
}

Rect Canvas::CanvasToScreen(const Rect& c) const {
    Vector2 origin = CanvasToScreen(Vector2{c.x, c.y});
    float s = ScaleFactor();
    return {origin.x, origin.y, c.width * s, c.height * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    Rect r = ScreenRect();
    // The exact inverse of CanvasToScreen: the offset is in pixels, so it must come off before the
    // division.
    return (p - Vector2{r.x, r.y}) / ScaleFactor();
}

Rect Canvas::RectOf(const Transform* transform) const {
    // Ends the recursion. A null transform, reached when the walk never meets this canvas, also
    // gets the full canvas rectangle.
    if (!transform || transform == GetTransform()) {
        Vector2 size = Size();
        return {0, 0, size.x, size.y};
    }
    Rect parent = RectOf(transform->Parent());
    auto* rt = dynamic_cast<const RectTransform*>(transform);
    if (!rt) return parent;
    // The scale the ancestors below the canvas apply (the canvas's own object sets no scale).
    Vector2 k{1, 1};
    for (const Transform* t = transform->Parent(); t && t != GetTransform(); t = t->Parent()) {
        k.x *= t->LocalScale().x;
        k.y *= t->LocalScale().y;
    }
    // The transform's own scale is not part of k, which holds only its ancestors' product.
    return rt->ComputeRect(parent, k);
}

std::vector<Graphic*> Canvas::Graphics(bool raycastOnly) const {
    std::vector<Graphic*> out;
    // A nested canvas still lets touches through where a group above it says so.
    if (raycastOnly && !IsRoot() && GetTransform()->Parent() &&
        !CanvasGroup::AllowsRaycasts(GetTransform()->Parent()))
        return out;
    if (IsActiveAndEnabled()) Collect(GetTransform(), raycastOnly, out);
    return out;
}

Rect LayoutRect(const Transform* transform) {
    if (const Canvas* canvas = Canvas::RootOf(transform)) return canvas->RectOf(transform);
    auto* rt = dynamic_cast<const RectTransform*>(transform);
    const DeviceInfo& info = Device::Info();
    Vector2 screen{static_cast<float>(info.ScreenWidth), static_cast<float>(info.ScreenHeight)};
    return rt ? rt->CanvasRect(screen) : Rect{0, 0, screen.x, screen.y};
}

} // namespace engine
