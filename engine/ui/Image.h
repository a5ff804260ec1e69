#pragma once
// A UI image: a sprite (or a flat colour without one) drawn in the element's rectangle, either
// whole or partly filled (progress bars, radial timers), optionally keeping the sprite's shape.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Image : public Graphic {
public:
    enum class ImageType { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    // Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial
    // 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin = 0;
    bool FillClockwise = true;
    bool PreserveAspect = false;

    const std::shared_ptr<const Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { m_sprite = std::move(sprite); }

    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = math::Clamp01(amount); }

    // Where the picture goes inside a rectangle: the rectangle itself, or, when keeping the
    // sprite's shape, the largest centred rectangle of the sprite's aspect.
    Rect DrawRect(const Rect& rect) const;
    // The filled part of a rectangle for horizontal and vertical fills (the whole rectangle for
    // simple images and radial fills, which the renderer cuts itself).
    Rect FillRect(const Rect& rect) const;

private:
    std::shared_ptr<const Sprite> m_sprite;
    float m_fillAmount = 1;
};

} // namespace engine
