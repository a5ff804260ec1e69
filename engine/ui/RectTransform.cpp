#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Vector2 RectTransform::OffsetMin() const {
    // A size of 100 with pivot 0.5 and position 10 gives -40 here and 60 in OffsetMax().
    return {m_anchoredPosition.x - m_sizeDelta.x * m_pivot.x,
            m_anchoredPosition.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    return {m_anchoredPosition.x + m_sizeDelta.x * (1 - m_pivot.x),
            m_anchoredPosition.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 max = OffsetMax();
    Vector2 size{max.x - v.x, max.y - v.y};
    Assign(m_sizeDelta, size);
    Assign(m_anchoredPosition, {v.x + size.x * m_pivot.x, v.y + size.y * m_pivot.y});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 min = OffsetMin();
    Vector2 size{v.x - min.x, v.y - min.y};
    Assign(m_sizeDelta, size);
    Assign(m_anchoredPosition, {min.x + size.x * m_pivot.x, min.y + size.y * m_pivot.y});
}

Rect RectTransform::ComputeRect(const Rect& p, Vector2 k) const {
    // The parent's rectangle is already scaled; sizes and offsets given in its units scale with it.
    float ax0 = p.x + p.width * m_anchorMin.x, ax1 = p.x + p.width * m_anchorMax.x;
    float ay0 = p.y + p.height * m_anchorMin.y, ay1 = p.y + p.height * m_anchorMax.y;
    // The anchor span is already scaled, so it is divided back before the unscaled size delta is
    // added. A span of 200 at scale 0.5 with delta -20 gives 380, drawn 190 wide.
    float w = (ax1 - ax0) / (k.x != 0 ? k.x : 1) + m_sizeDelta.x;
    float h = (ay1 - ay0) / (k.y != 0 ? k.y : 1) + m_sizeDelta.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    Vector3 lp = LocalPosition();
    float px = ax0 + (ax1 - ax0) * m_pivot.x + (m_anchoredPosition.x + lp.x) * k.x;
    float py = ay0 + (ay1 - ay0) * m_pivot.y + (m_anchoredPosition.y + lp.y) * k.y;
    // The element's own scale acts about its pivot (tweens of UI often scale).
    Vector3 s = LocalScale();
    float sw = w * k.x * s.x, sh = h * k.y * s.y;
    return {px - sw * m_pivot.x, py - sh * m_pivot.y, sw, sh};
}

Vector2 RectTransform::AccumulatedScale() const {
    Vector2 k{1, 1};
    for (const Transform* t = this; t; t = t->Parent()) {
        k.x *= t->LocalScale().x;
        k.y *= t->LocalScale().y;
    }
    return k;
}

Rect RectTransform::CanvasRect(Vector2 canvasSize) const {
    auto* parent = dynamic_cast<const RectTransform*>(Parent());
    Rect parentRect = parent ? parent->CanvasRect(canvasSize) : Rect{0, 0, canvasSize.x, canvasSize.y};
    // Passes the parent's scale, not this element's, since ComputeRect() applies the element's own
    // scale itself.
    return ComputeRect(parentRect, parent ? parent->AccumulatedScale() : Vector2{1, 1});
}

} // namespace engine
