// The UI font and text layout, without a GL context: glyphs as distance fields, lines that wrap
// and align in the label's rectangle, run colours and faces, and UTF-8 decoding.
#include "engine/ui/RichText.h"
#include "platform/desktop/Paths.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace bp::platform::gl {
namespace {

using engine::Color;
using engine::TextAlignment;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_atlas.Load(FontFace::Regular, FindFont("DejaVuSans.ttf")));
        ASSERT_TRUE(m_atlas.Load(FontFace::Bold, FindFont("DejaVuSans-Bold.ttf")));
    }

    std::vector<GlyphQuad> Lay(const std::string& markup, TextStyle style, engine::Rect rect) {
        auto runs = engine::RichText::Parse(markup);
        std::vector<Color> colors;
        colors.reserve(runs.size());
        for (const auto& r : runs)
            colors.push_back(r.HasColor ? r.TextColor : Color::White());
        return LayoutText(m_atlas, runs, colors, style, rect);
    }

    // The lines the glyphs fall on: glyph centres of one line lie within a few pixels, lines a
    // whole line height apart.
    static std::vector<float> Lines(const std::vector<GlyphQuad>& quads) {
        std::vector<float> centres;
        centres.reserve(quads.size());
        for (const auto& q : quads)
            centres.push_back((q.Y0 + q.Y1) / 2);
        std::sort(centres.begin(), centres.end(), std::greater<float>());
        std::vector<float> lines;
        for (float c : centres)
            if (lines.empty() || lines.back() - c > 20) lines.push_back(c);
        return lines;
    }

    FontAtlas m_atlas;
};

TEST_F(TextLayoutTest, GlyphsAreRenderedOnceIntoTheAtlas) {
    const FontAtlas::Glyph& a = m_atlas.Get(FontFace::Regular, 'A');
    EXPECT_TRUE(a.Visible);
    EXPECT_GT(a.Advance, 0.4f * FontAtlas::kBaseSize);
    EXPECT_GT(a.Y1, a.Y0);
    uint64_t version = m_atlas.Version();
    m_atlas.Get(FontFace::Regular, 'A');
    EXPECT_EQ(m_atlas.Version(), version) << "a glyph already in the atlas was rendered again";
    // Its distance field: inside the glyph above the edge value, the padding below it.
    int x0 = int(a.U0 * FontAtlas::kAtlasSize), y1 = int(a.V1 * FontAtlas::kAtlasSize);
    EXPECT_LT(m_atlas.Pixels()[size_t(y1) * FontAtlas::kAtlasSize + x0], 128);
    const FontAtlas::Glyph& space = m_atlas.Get(FontFace::Regular, ' ');
    EXPECT_FALSE(space.Visible);
    EXPECT_GT(space.Advance, 0);
    // Bold glyphs are wider.
    EXPECT_GT(m_atlas.Get(FontFace::Bold, 'm').Advance, m_atlas.Get(FontFace::Regular, 'm').Advance);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsRectangle) {
    const engine::Rect rect{100, 200, 400, 300};
    struct Case {
        TextAlignment Alignment;
        float ExpectLeft, ExpectRight, ExpectTop, ExpectBottom; // -1: not checked
    };
    TextStyle style;
    style.SizePixels = 40;
    for (auto a : {TextAlignment::UpperLeft, TextAlignment::MiddleCenter, TextAlignment::LowerRight}) {
        style.Alignment = a;
        auto quads = Lay("Level 12", style, rect);
        ASSERT_EQ(quads.size(), 7u); // the space draws nothing
        float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
        for (const auto& q : quads)
            left = std::min(left, q.X0), right = std::max(right, q.X1), top = std::max(top, q.Y1),
            bottom = std::min(bottom, q.Y0);
        const float slack = 12; // side bearings and the padding of the distance field
        if (a == TextAlignment::UpperLeft) {
            EXPECT_NEAR(left, rect.x, slack);
            EXPECT_NEAR(top, rect.y + rect.height, slack);
        } else if (a == TextAlignment::MiddleCenter) {
            EXPECT_NEAR((left + right) / 2, rect.x + rect.width / 2, 3);
            EXPECT_NEAR((top + bottom) / 2, rect.y + rect.height / 2, 10);
        } else {
            EXPECT_NEAR(right, rect.x + rect.width, slack);
            EXPECT_NEAR(bottom, rect.y, slack);
        }
    }
}

TEST_F(TextLayoutTest, LinesWrapAtWordsAndBreakAtNewlines) {
    TextStyle style;
    style.SizePixels = 30;
    style.Alignment = TextAlignment::UpperLeft;
    const engine::Rect wide{0, 0, 2000, 500}, narrow{0, 0, 170, 500};
    EXPECT_EQ(Lines(Lay("tap the button to push", style, wide)).size(), 1u);
    auto wrapped = Lay("tap the button to push", style, narrow);
    EXPECT_GE(Lines(wrapped).size(), 3u);
    for (const auto& q : wrapped)
        EXPECT_LE(q.X1, narrow.width + 8) << "a glyph ran past the right edge";
    EXPECT_EQ(Lines(Lay("one\ntwo", style, wide)).size(), 2u);
    // A word longer than the line is broken rather than left overflowing.
    auto longWord = Lay("Supercalifragilistic", style, engine::Rect{0, 0, 120, 500});
    EXPECT_GE(Lines(longWord).size(), 2u);
    EXPECT_EQ(longWord.size(), 20u);
    // Without wrapping everything stays on one line.
    style.Wrap = false;
    EXPECT_EQ(Lines(Lay("tap the button to push", style, narrow)).size(), 1u);
}

TEST_F(TextLayoutTest, RunsKeepTheirColourFaceAndSize) {
    TextStyle style;
    style.SizePixels = 32;
    auto quads = Lay("a<color=#ff0000>b</color><b>c</b><size=64>d</size><i>e</i>", style, {0, 0, 800, 200});
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[0].Tint, Color::White());
    EXPECT_EQ(quads[1].Tint, Color(1, 0, 0, 1));
    // The bold run is laid out with the bold face's wider glyph.
    EXPECT_GT(quads[2].X1 - quads[2].X0, 0);
    auto plain = Lay("c", style, {0, 0, 800, 200});
    EXPECT_NE(quads[2].X1 - quads[2].X0, plain[0].X1 - plain[0].X0);
    // <size=64> at a scale of one: twice as tall as the 32-pixel glyphs.
    float dHeight = quads[3].Y1 - quads[3].Y0, bHeight = quads[1].Y1 - quads[1].Y0;
    EXPECT_GT(dHeight, 1.6f * bHeight);
    EXPECT_GT(quads[4].Shear, 0);
    EXPECT_EQ(quads[0].Shear, 0);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string Text;
        std::vector<uint32_t> Codepoints;
    };
    const std::vector<Case> cases = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},            // é
        {"\xE2\x82\xAC", {0x20AC}},      // €
        {"\xF0\x9F\x99\x82", {0x1F642}}, // four bytes
        {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short
        {"\x80z", {0xFFFD, 'z'}},        // stray continuation
        {"\xC3(", {0xFFFD, '('}},        // lead without continuation
        {"\xFF", {0xFFFD}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // an overlong slash is no slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.Text), c.Codepoints) << c.Text;
}

} // namespace
} // namespace bp::platform::gl
