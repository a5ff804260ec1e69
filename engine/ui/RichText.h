#pragma once
// Rich text markup of labels: <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa>, <color=name> and
// <size=n>, nested, split into runs of one style each for the renderer. A tag that is not
// understood, or a closing tag with nothing open, stays in the text as written; a tag left
// open runs to the end.

#include "engine/math/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string Text;
    bool HasColor = false; // else the label's colour
    Color TextColor;
    bool Bold = false;
    bool Italic = false;
    int Size = 0; // 0: the label's font size

    bool SameStyle(const TextRun& o) const {
        return HasColor == o.HasColor && (!HasColor || TextColor == o.TextColor) && Bold == o.Bold &&
               Italic == o.Italic && Size == o.Size;
    }
};

class RichText {
public:
    // Adjacent runs of the same style are merged; no run is empty.
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without its markup.
    static std::string PlainText(std::string_view text);
    // "#rrggbb", "#rrggbbaa" or a colour name (red, green, blue, white, black, yellow, cyan,
    // magenta, grey, orange, purple, ...), case-insensitive.
    static bool ParseColor(std::string_view value, Color& out);
};

} // namespace engine
