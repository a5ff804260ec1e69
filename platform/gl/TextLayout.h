#pragma once
// Lays a label's styled runs out in its rectangle: words wrap at the rectangle's width, lines
// break at '\n', and the block of lines is aligned as the label says. Gives one quad a glyph,
// in screen pixels (y up), ready for the UI batch.

#include "engine/math/Vector.h"
#include "engine/ui/Label.h"
#include "platform/gl/FontAtlas.h"

#include <vector>

namespace bp::platform::gl {

struct GlyphQuad {
    float X0, Y0, X1, Y1; // bottom-left and top-right, pixels
    float U0, V0, U1, V1;
    float Shear; // pixels the top edge leans right (italics)
    engine::Color Tint;
};

struct TextStyle {
    float SizePixels = 32;  // the label's size; runs with their own size scale it
    float RunSizeScale = 1; // pixels per unit of a run's own <size=n>
    bool Bold = false;
    engine::TextAlignment Alignment = engine::TextAlignment::MiddleCenter;
    bool Wrap = true;
};

// `colors` holds the colour of each run as drawn (same length as `runs`).
std::vector<GlyphQuad> LayoutText(FontAtlas& atlas, const std::vector<engine::TextRun>& runs,
                                  const std::vector<engine::Color>& colors, const TextStyle& style,
                                  const engine::Rect& rect);

} // namespace bp::platform::gl
