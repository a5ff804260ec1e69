/*
 * Computes the rectangles an image occupies: DrawRect fits the sprite's shape and FillRect cuts by
 * the fill amount. Neither calls the other.
 */
#include "engine/ui/Image.h"

namespace engine {

Rect Image::DrawRect(const Rect& rect) const {
    if (!PreserveAspect || !m_sprite || rect.width <= 0 || rect.height <= 0) return rect;
    float aspect = m_sprite->Aspect();
    if (aspect <= 0) return rect;
    // A rectangle wider than the sprite is limited by its height, otherwise by its width: aspect 2
    // in 100x100 gives 100x50, raised by 25.
    if (rect.width / rect.height > aspect) {
        float w = rect.height * aspect;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

Rect Image::FillRect(const Rect& rect) const {
    if (Type != ImageType::Filled) return rect;
    if (Method == FillMethod::Horizontal) {
        float w = rect.width * m_fillAmount;
        // Filling from the right moves the left edge: width 200 at 0.25 gives 50, starting at x +
        // 150.
        return {FillOrigin == 1 ? rect.x + rect.width - w : rect.x, rect.y, w, rect.height};
    }
    if (Method == FillMethod::Vertical) {
        float h = rect.height * m_fillAmount;
        return {rect.x, FillOrigin == 1 ? rect.y + rect.height - h : rect.y, rect.width, h};
    }
    return rect;
}

} // namespace engine
