#pragma once
// Base of the visible UI elements: a colour, whether it catches touches, and its rectangle on
// the canvas and on the screen. The renderer draws DrawColor(); a button's state tint and the
// canvas groups above are folded into it.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component, public Listed<Graphic> {
public:
    // Whether a touch on it stops here (an invisible graphic still catches touches).
    bool RaycastTarget = true;

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    // Multiplied into the colour by a button's transition; white when none.
    const Color& StateTint() const { return m_stateTint; }
    void SetStateTint(const Color& tint) { m_stateTint = tint; }

    // Colour × state tint, with the alpha of the canvas groups above multiplied in.
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const; // the root canvas, or null
    Rect CanvasRect() const;   // canvas units
    Rect ScreenRect() const;   // screen pixels; empty when on no canvas

    // Whether a touch at the screen point falls on this graphic.
    virtual bool HitTest(Vector2 screenPoint) const;

private:
    Color m_color = Color::White();
    Color m_stateTint = Color::White();
};

} // namespace engine
