#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Vector2 RectTransform::OffsetMin() const {
    return {m_anchoredPosition.x - m_sizeDelta.x * m_pivot.x, m_anchoredPosition.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    return {m_anchoredPosition.x + m_sizeDelta.x * (1 - m_pivot.x), m_anchoredPosition.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 max = OffsetMax();
    m_sizeDelta = {max.x - v.x, max.y - v.y};
    m_anchoredPosition = {v.x + m_sizeDelta.x * m_pivot.x, v.y + m_sizeDelta.y * m_pivot.y};
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 min = OffsetMin();
    m_sizeDelta = {v.x - min.x, v.y - min.y};
    m_anchoredPosition = {min.x + m_sizeDelta.x * m_pivot.x, min.y + m_sizeDelta.y * m_pivot.y};
    Changed();
}

Rect RectTransform::ComputeRect(const Rect& p) const {
    float ax0 = p.x + p.width * m_anchorMin.x, ax1 = p.x + p.width * m_anchorMax.x;
    float ay0 = p.y + p.height * m_anchorMin.y, ay1 = p.y + p.height * m_anchorMax.y;
    float w = (ax1 - ax0) + m_sizeDelta.x;
    float h = (ay1 - ay0) + m_sizeDelta.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * m_pivot.x + m_anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * m_pivot.y + m_anchoredPosition.y;
    // Local position and scale of the element move it further (tweens of UI often scale).
    Vector3 s = LocalScale();
    Vector3 lp = LocalPosition();
    float sw = w * s.x, sh = h * s.y;
    return {px - sw * m_pivot.x + lp.x, py - sh * m_pivot.y + lp.y, sw, sh};
}

Rect RectTransform::CanvasRect(Vector2 canvasSize) const {
    auto* parent = dynamic_cast<const RectTransform*>(Parent());
    Rect parentRect = parent ? parent->CanvasRect(canvasSize) : Rect{0, 0, canvasSize.x, canvasSize.y};
    return ComputeRect(parentRect);
}

} // namespace engine
