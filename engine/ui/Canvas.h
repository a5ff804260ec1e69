#pragma once
// The root of a UI tree: a screen-space layer laid out in canvas units at a reference
// resolution and scaled to the screen, drawn (and hit) above the scene in sort order.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

#include <vector>

namespace engine {

class Graphic;

class Canvas : public Component, public Listed<Canvas> {
public:
    enum class ScreenMatch {
        // The reference area always fits on the screen; the canvas grows along the longer side
        // so that stretched elements reach every screen edge.
        Expand,
        // Exactly the reference area, centred, with empty bars on the longer side.
        Letterbox,
    };

    // Root canvases draw in ascending sort order (equal orders: creation order); a canvas
    // inside another is part of that one's tree, and its own sort order is not used, unless it
    // overrides sorting.
    int SortOrder = 0;
    // A canvas inside another that draws, and is hit, at its own sort order among the root
    // canvases instead of in its place in the tree: a screen that must stay above everything
    // wherever it is opened. Its layout and scale remain its root canvas's.
    bool OverrideSorting = false;
    Vector2 ReferenceResolution{720, 1280};
    // The reference on a screen wider than tall. A portrait reference would scale a landscape
    // canvas by its height alone (0.3 on a 844 x 390 phone), shrinking every word; a landscape
    // one keeps the canvas at a size text reads at, for layouts that switch with the screen's
    // shape (ShapeLayout). {0, 0}: ReferenceResolution on every shape.
    Vector2 LandscapeResolution{1280, 720};
    ScreenMatch Match = ScreenMatch::Expand;
    // For the renderer: when set, the canvas is drawn for that camera. Layout and touches stay
    // in screen pixels either way.
    Ref<Camera> WorldCamera;

    // A scene's enabled canvases of active objects that sort themselves (the running scene's by
    // default), back to front.
    static std::vector<Canvas*> DrawOrder(const Scene* scene = detail::RunningScene());
    // The outermost enabled canvas at or above the transform (null: not on any canvas).
    static Canvas* RootOf(const Transform* transform);

    bool IsRoot() const;
    // Whether the canvas is drawn at its own sort order: a root, or a nested canvas that
    // overrides sorting. Its parent's tree leaves it out.
    bool SortsItself() const;

    // Whether the canvas (its root's, for a nested one) lays out for a landscape screen: one wider
    // than tall, with a landscape reference set.
    bool InLandscape() const;
    // The reference in use on the screen's present shape.
    Vector2 Reference() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas size in canvas units.
    Vector2 Size() const;
    // Where the canvas lies on the screen, in pixels.
    Rect ScreenRect() const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Rect CanvasToScreen(const Rect& canvasRect) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    // The rectangle of a transform of this tree in canvas units (origin bottom-left of the
    // canvas): the canvas's own object covers the whole canvas, a RectTransform lays itself
    // out in its parent's rectangle, any other transform takes its parent's.
    Rect RectOf(const Transform* transform) const;
    Rect ScreenRectOf(const Transform* transform) const { return CanvasToScreen(RectOf(transform)); }

    // The enabled graphics of the tree on active objects, in draw order (a parent before its
    // children, siblings in child order). raycastOnly keeps the raycast targets outside
    // subtrees whose canvas group lets ray casts through.
    std::vector<Graphic*> Graphics(bool raycastOnly = false) const;

private:
    Vector2 ScreenSize() const;
};

// The rectangle of a UI element in canvas units on its root canvas, or its layout against a
// canvas of the screen size when it is on none.
Rect LayoutRect(const Transform* transform);

} // namespace engine
