#pragma once
// The transform of a UI element: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta, in canvas pixels. The layout (where the rectangle ends up on the
// screen) is computed from the chain of parents up to the canvas.

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v) { Assign(m_anchorMin, v); }
    void SetAnchorMax(Vector2 v) { Assign(m_anchorMax, v); }
    void SetAnchors(Vector2 min, Vector2 max) {
        Assign(m_anchorMin, min);
        Assign(m_anchorMax, max);
    }
    void SetPivot(Vector2 v) { Assign(m_pivot, v); }
    void SetAnchoredPosition(Vector2 v) { Assign(m_anchoredPosition, v); }
    void SetSizeDelta(Vector2 v) { Assign(m_sizeDelta, v); }

    // Offsets of the rectangle's corners from their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches over the whole parent with no offsets.
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        SetSizeDelta({0, 0});
        SetAnchoredPosition({0, 0});
    }
    // A fixed-size element anchored at one point of the parent.
    void Place(Vector2 anchor, Vector2 anchoredPosition, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        SetAnchors(anchor, anchor);
        SetPivot(pivot);
        SetSizeDelta(size);
        SetAnchoredPosition(anchoredPosition);
    }

    // The rectangle in canvas pixels (origin bottom-left of the root canvas rectangle), given the
    // parent's rectangle and the scale its ancestors apply (so a pop-up that scales in shrinks
    // its fixed-size children too); the root's rectangle is the canvas size.
    Rect ComputeRect(const Rect& parentRect, Vector2 parentScale = {1, 1}) const;
    // The product of the local scales of this element and its ancestors (x and y).
    Vector2 AccumulatedScale() const;
    // The rectangle on the canvas, walking up the parents (a parent that is no RectTransform
    // stands for the whole canvas of the given size).
    Rect CanvasRect(Vector2 canvasSize) const;

private:
    // Layouts set the same values every frame: only a change moves anything (and bumps the
    // transform's version).
    void Assign(Vector2& field, Vector2 value) {
        if (field == value) return;
        field = value;
        MarkDirty();
    }

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_sizeDelta{100, 100};
};

} // namespace engine
