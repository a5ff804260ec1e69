#pragma once
// Clips a UI subtree to its object's rectangle: what lies outside is neither drawn nor hit, as
// a panel's sliding pages must stay inside the panel. Masks nest: the clip is the overlap of
// every mask above a graphic.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <optional>

namespace engine {

class RectMask : public Component {
public:
    // The screen rectangle (pixels) the graphic at `transform` is clipped to; none when no
    // enabled mask on an active object lies at or above it.
    static std::optional<Rect> ClipOf(const Transform* transform);
};

} // namespace engine
