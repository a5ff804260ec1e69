#pragma once
// Glyphs of the UI font as signed distance fields in one single-channel atlas, rendered with
// stb_truetype on first use. Distance fields scale cleanly, so one atlas serves every text size.
// CPU only: the renderer uploads Pixels() whenever Version() changes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bp::platform::gl {

enum class FontFace { Regular = 0, Bold = 1 };

class FontAtlas {
public:
    // Glyphs are rendered at this many pixels per em; quads scale from it.
    static constexpr float kBaseSize = 48.f;
    static constexpr int kPadding = 6;      // distance-field pixels around each glyph
    static constexpr int kAtlasSize = 1024; // square, one byte a pixel

    struct Glyph {
        bool Visible = false; // false for spaces and codepoints the font lacks
        // Quad corners relative to the pen on the baseline, in base-size pixels, y up.
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        // Atlas coordinates, 0..1; v grows downwards through the atlas rows.
        float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
        float Advance = 0; // base-size pixels
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads a TrueType file for a face; false when it cannot be read or parsed. A face with no
    // file falls back to the regular one.
    bool Load(FontFace face, const std::string& path);
    bool HasFace(FontFace face) const;

    const Glyph& Get(FontFace face, uint32_t codepoint);
    // Extra advance between two codepoints, base-size pixels.
    float Kerning(FontFace face, uint32_t a, uint32_t b);
    // Base-size pixels above and below the baseline, and from one baseline to the next.
    float Ascent(FontFace face) const;
    float Descent(FontFace face) const; // positive
    float LineHeight(FontFace face) const;

    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    uint64_t Version() const { return m_version; }

private:
    struct Face;
    Face* FaceFor(FontFace face);
    const Face* FaceFor(FontFace face) const;
    bool Place(int w, int h, int& x, int& y);

    std::unique_ptr<Face> m_faces[2];
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::vector<uint8_t> m_pixels;
    uint64_t m_version = 1;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};

// Decodes UTF-8 as engine::NextCodePoint reads it; each byte of a malformed sequence comes out as
// U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

} // namespace bp::platform::gl
