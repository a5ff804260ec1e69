#include "platform/gl/FontAtlas.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// The implementation lives in libstb on the desktop; the web build defines it in its own unit.
#include <stb_truetype.h>

namespace bp::platform::gl {

// stbtt_fontinfo points into the file's bytes, so data must stay unchanged for as long as info is
// used.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1; // font units to base-size pixels
    int ascent = 0, descent = 0, lineGap = 0;
};

FontAtlas::FontAtlas() : m_pixels(size_t(kAtlasSize) * kAtlasSize, 0) {}

// Defined here because unique_ptr needs the complete Face to delete it.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(FontFace face, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    auto f = std::make_unique<Face>();
    f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = f->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) return false;
    // Scales by the em square: a font of 2048 units an em gets 48 / 2048, about 0.023.
    f->scale = stbtt_ScaleForMappingEmToPixels(&f->info, kBaseSize);
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    int index = static_cast<int>(face);
    // Stored only after parsing succeeds, so a failed load leaves the earlier face in use.
    m_faces[index] = std::move(f);
    // Glyphs of this face rendered before (from the fallback) are stale.
    for (auto it = m_glyphs.begin(); it != m_glyphs.end();)
        it = (it->first >> 32) == uint64_t(index) ? m_glyphs.erase(it) : std::next(it);
    return true;
}

bool FontAtlas::HasFace(FontFace face) const {
    return m_faces[static_cast<int>(face)] != nullptr;
}

FontAtlas::Face* FontAtlas::FaceFor(FontFace face) {
    Face* f = m_faces[static_cast<int>(face)].get();
    // Null only when the regular face is not loaded either.
    return f ? f : m_faces[0].get();
}

const FontAtlas::Face* FontAtlas::FaceFor(FontFace face) const {
    const Face* f = m_faces[static_cast<int>(face)].get();
    return f ? f : m_faces[0].get();
}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    // Shelf packing: glyphs of one text size are much alike, so shelves waste little.
    if (m_shelfX + w > kAtlasSize) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    // Tested after the move to a new shelf; x and y are written only on success.
    if (m_shelfY + h > kAtlasSize || w > kAtlasSize) return false;
    x = m_shelfX;
    y = m_shelfY;
    // One spare pixel on each axis keeps texture filtering from picking up a neighbour: after a 20
    // by 30 glyph at the origin the next starts at x 21.
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h + 1);
    return true;
}

// The reference survives later insertions, as unordered_map keeps its elements in place, but not a
// Load of the same face.
const FontAtlas::Glyph& FontAtlas::Get(FontFace face, uint32_t codepoint) {
    // The face fills the high 32 bits, which Load shifts back out to find a face's glyphs.
    uint64_t key = (uint64_t(static_cast<int>(face)) << 32) | codepoint;
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;
    // Inserted before rendering, so a glyph that cannot be drawn is remembered as invisible and
    // not tried again.
    Glyph& g = m_glyphs[key];
    Face* f = FaceFor(face);
    if (!f) return g;
    int index = stbtt_FindGlyphIndex(&f->info, int(codepoint));
    // A missing character borrows the replacement character's shape; a space may keep index 0.
    if (index == 0 && codepoint != ' ') index = stbtt_FindGlyphIndex(&f->info, 0xFFFD);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f->info, index, &advance, &lsb);
    g.Advance = float(advance) * f->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline has value 128 and each pixel outwards takes off 128 / 6, about 21, so the field
    // reaches 0 at the edge of the padding.
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&f->info, f->scale, index, kPadding, 128, 128.f / kPadding, &w, &h, &xoff, &yoff);
    int x = 0, y = 0;
    // Blank glyphs give no bitmap and a full atlas gives no place; both keep the advance set
    // above, so the pen still moves.
    if (sdf && w > 0 && h > 0 && Place(w, h, x, y)) {
        for (int row = 0; row < h; ++row) {
            const unsigned char* from = sdf + ptrdiff_t(row) * w;
            std::copy(from, from + w, &m_pixels[size_t(y + row) * kAtlasSize + size_t(x)]);
        }
        g.Visible = true;
        g.X0 = float(xoff);
        g.X1 = float(xoff + w);
        g.Y0 = -float(yoff + h); // bitmap rows run down from yoff below the baseline
        g.Y1 = -float(yoff);
        g.U0 = float(x) / kAtlasSize;
        g.U1 = float(x + w) / kAtlasSize;
        g.V0 = float(y + h) / kAtlasSize; // bottom of the glyph
        g.V1 = float(y) / kAtlasSize;     // top
        ++m_version;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return g;
}

float FontAtlas::Kerning(FontFace face, uint32_t a, uint32_t b) {
    Face* f = FaceFor(face);
    if (!f) return 0;
    return float(stbtt_GetCodepointKernAdvance(&f->info, int(a), int(b))) * f->scale;
}

float FontAtlas::Ascent(FontFace face) const {
    const Face* f = FaceFor(face);
    return f ? float(f->ascent) * f->scale : kBaseSize * 0.8f;
}

float FontAtlas::Descent(FontFace face) const {
    const Face* f = FaceFor(face);
    return f ? -float(f->descent) * f->scale : kBaseSize * 0.2f;
}

float FontAtlas::LineHeight(FontFace face) const {
    const Face* f = FaceFor(face);
    // Descent is negative in font units, so subtracting it adds: 1900, -500 and gap 0 make 2400
    // units, or 56.25 pixels at 2048 units an em.
    return f ? float(f->ascent - f->descent + f->lineGap) * f->scale : kBaseSize * 1.15f;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (engine::NextCodePoint(text, i, cp)) {
            out.push_back(uint32_t(cp));
        } else {
            out.push_back(0xFFFD); // the byte shows as the replacement character
            ++i;
        }
    }
    return out;
}

} // namespace bp::platform::gl
