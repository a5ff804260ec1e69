/*
 * Turns styled runs into positioned glyph quads in three passes. The first flattens the runs into
 * one item per codepoint, the second gives items a pen position and cuts them into lines, and the
 * third places the lines in the rectangle and emits quads. Lines refer to items by index, so the
 * item list must not change once breaking has begun.
 */
#include "platform/gl/TextLayout.h"

#include <algorithm>

namespace bp::platform::gl {

namespace {

struct Item {
    uint32_t Codepoint;
    FontFace Face;
    float Size; // pixels
    bool Italic;
    engine::Color Tint;
    float X = 0; // pen position within its line, pixels
    float Advance = 0;
};

// End is one past the last item. The space or newline at which a line breaks belongs to neither
// line.
struct Line {
    size_t Begin = 0, End = 0; // items
    float Width = 0;
    float Ascent = 0, Height = 0;
};

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<GlyphQuad> LayoutText(FontAtlas& atlas, const std::vector<engine::TextRun>& runs,
                                  const std::vector<engine::Color>& colors, const TextStyle& style,
                                  const engine::Rect& rect) {
    std::vector<Item> items;
    for (size_t r = 0; r < runs.size(); ++r) {
        const engine::TextRun& run = runs[r];
        FontFace face = (run.Bold || style.Bold) ? FontFace::Bold : FontFace::Regular;
        // A run size of 40 at a scale of 1.5 gives 60 pixels; a run without a size takes the
        // label's.
        float size = run.Size > 0 ? float(run.Size) * style.RunSizeScale : style.SizePixels;
        engine::Color tint = r < colors.size() ? colors[r] : engine::Color::White();
        for (uint32_t cp : DecodeUtf8(run.Text))
            items.push_back({cp, face, size, run.Italic, tint});
    }

    // Pen positions and line breaks. A line breaks after the last space that still fits; a word
    // longer than the line breaks where it must.
    std::vector<Line> lines;
    Line line;
    float pen = 0;
    size_t lastSpace = SIZE_MAX;
    // Width reaches to the end of the last glyph that isn't a space, so trailing spaces don't push
    // centred or right-aligned text aside.
    auto finish = [&](size_t end, size_t next) {
        line.End = end;
        float width = 0;
        for (size_t i = line.Begin; i < end; ++i)
            if (!IsSpace(items[i].Codepoint)) width = std::max(width, items[i].X + items[i].Advance);
        line.Width = width;
        lines.push_back(line);
        line = Line{};
        line.Begin = next;
        pen = 0;
        lastSpace = SIZE_MAX;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.Codepoint == '\n') {
            finish(i, i + 1);
            continue;
        }
        // Atlas metrics are for kBaseSize; k brings them to this item's size.
        float k = it.Size / FontAtlas::kBaseSize;
        const FontAtlas::Glyph& g = atlas.Get(it.Face, it.Codepoint);
        if (i > line.Begin) pen += atlas.Kerning(it.Face, items[i - 1].Codepoint, it.Codepoint) * k;
        it.X = pen;
        it.Advance = g.Advance * k;
        // Half a pixel of slack absorbs rounding. Spaces may hang over the edge. Requiring i >
        // line.Begin gives each line at least one item, without which a glyph wider than the
        // rectangle would loop forever.
        if (style.Wrap && rect.width > 0 && !IsSpace(it.Codepoint) && pen + it.Advance > rect.width + 0.5f &&
            i > line.Begin) {
            // In "ab cd" with d too wide, i is 4 and lastSpace 2: the line ends at 2 and the next
            // begins at 3, so c is placed again at pen 0. Both values are taken before finish
            // resets lastSpace.
            size_t breakAt = lastSpace != SIZE_MAX ? lastSpace : i;
            size_t next = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            finish(breakAt, next);
            // Lay the carried-over items out again at the start of the new line.
            i = next - 1;
            continue;
        }
        if (IsSpace(it.Codepoint)) lastSpace = i;
        pen += it.Advance;
    }
    // Runs even with no items left, so text ending in a newline gets an empty last line.
    finish(items.size(), items.size());

    float total = 0;
    for (Line& l : lines) {
        float biggest = 0;
        FontFace face = style.Bold ? FontFace::Bold : FontFace::Regular;
        for (size_t i = l.Begin; i < l.End; ++i)
            biggest = std::max(biggest, items[i].Size);
        // An empty line has no items to measure and takes the label's size, which keeps blank
        // lines at full height.
        if (biggest == 0) biggest = style.SizePixels;
        float k = biggest / FontAtlas::kBaseSize;
        l.Ascent = atlas.Ascent(face) * k;
        l.Height = atlas.LineHeight(face) * k;
        total += l.Height;
    }

    using A = engine::TextAlignment;
    const A a = style.Alignment;
    // The block's upper edge, with y up. For a middle alignment, y = 100, height 60 and total 40
    // give 150, leaving 10 pixels above and below.
    float top;
    if (a == A::UpperLeft || a == A::UpperCenter || a == A::UpperRight)
        top = rect.y + rect.height;
    else if (a == A::LowerLeft || a == A::LowerCenter || a == A::LowerRight)
        top = rect.y + total;
    else
        top = rect.y + rect.height * 0.5f + total * 0.5f;

    std::vector<GlyphQuad> quads;
    float y = top;
    for (const Line& l : lines) {
        float baseline = y - l.Ascent;
        float x;
        if (a == A::UpperLeft || a == A::MiddleLeft || a == A::LowerLeft)
            x = rect.x;
        else if (a == A::UpperRight || a == A::MiddleRight || a == A::LowerRight)
            x = rect.x + rect.width - l.Width;
        else
            x = rect.x + (rect.width - l.Width) * 0.5f;
        for (size_t i = l.Begin; i < l.End; ++i) {
            const Item& it = items[i];
            const FontAtlas::Glyph& g = atlas.Get(it.Face, it.Codepoint);
            // Glyphs without a picture need no quad; their advance is already in the later pen
            // positions.
            if (!g.Visible) continue;
            float k = it.Size / FontAtlas::kBaseSize;
            GlyphQuad q;
            q.X0 = x + it.X + g.X0 * k;
            q.X1 = x + it.X + g.X1 * k;
            q.Y0 = baseline + g.Y0 * k;
            q.Y1 = baseline + g.Y1 * k;
            q.U0 = g.U0, q.V0 = g.V0, q.U1 = g.U1, q.V1 = g.V1;
            // A quad 30 pixels high leans 6 pixels at its top.
            q.Shear = it.Italic ? (q.Y1 - q.Y0) * 0.2f : 0.f;
            q.Tint = it.Tint;
            quads.push_back(q);
        }
        y -= l.Height;
    }
    return quads;
}

} // namespace bp::platform::gl
