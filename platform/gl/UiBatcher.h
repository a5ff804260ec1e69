#pragma once
// Draws UI canvases: every image and label of a canvas in its order, as screen-space triangles.
// A frame's canvases are first laid out into one list, sent to the GPU in one upload, then drawn
// in parts (a camera's canvases over that camera's picture), one draw call for each run of
// graphics sharing a picture and a clip (all text shares the font's distance field). A graphic
// joins an earlier run of its picture when nothing drawn since then lies under it: graphics that
// do not overlap draw the same pixels in any order, so the buttons of a row cost a call for
// their panels, one for their icons and one for their text.

#include "engine/render/Texture.h"
#include "platform/gl/Blend.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GpuCache.h"
#include "platform/gl/RenderTypes.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/gl/StreamBuffer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
struct Color;
class Image;
class Label;
} // namespace engine

namespace bp::platform::gl {

// A run of the list's vertices drawn in one call: its picture as it was when laid out (null for
// the font's distance field) and its clip.
struct UiBatch {
    GLint First = 0;
    GLsizei Count = 0;
    std::shared_ptr<const engine::Texture> Picture;
    uint64_t PictureVersion = 0;
    engine::TextureWrap Wrap = engine::TextureWrap::Repeat;
    engine::TextureFilter Filter = engine::TextureFilter::Bilinear;
    bool Mipmaps = false;
    bool Clipped = false; // a mask's scissor box, in the target's pixels
    GLint ClipX = 0, ClipY = 0;
    GLsizei ClipWidth = 0, ClipHeight = 0;

    bool SameDraw(const UiBatch& o) const;
    bool operator==(const UiBatch&) const = default;
};

// All the interface draws in a frame. Two equal lists draw the same picture.
struct UiList {
    int Width = 0, Height = 0;   // the target's
    uint64_t FontVersion = 0;    // the atlas the text samples
    std::vector<float> Vertices; // position, uv, colour
    std::vector<UiBatch> Batches;
    std::vector<size_t> PartEnds; // one past each part's last batch

    bool operator==(const UiList&) const = default;
};

class UiBatcher {
public:
    UiBatcher(GpuCache& cache, FontAtlas& font, BlendState& blend, RenderStats& stats)
        : m_cache(cache), m_font(font), m_blend(blend), m_stats(stats) {}
    UiBatcher(const UiBatcher&) = delete;
    UiBatcher& operator=(const UiBatcher&) = delete;

    // Builds the program and buffers; `white` stands in for a graphic without a picture.
    bool Init(GlFlavour flavour, std::shared_ptr<const engine::Texture> white, std::string& error);
    // Deletes the program and buffers; Init makes them again.
    void Release();
    // Starts this frame's list, for a target of this size.
    void Begin(const RenderTarget& target);
    // Lays the canvases out as the list's next part; gives the part's index.
    size_t Lay(const std::vector<engine::Canvas*>& canvases);
    const UiList& List() const { return m_list; }
    // A vertex of the list: position, uv, colour.
    static constexpr size_t kVertexFloats = 8;
    // Layout units to the target's pixels.
    float ToTargetX() const { return m_toTargetX; }
    float ToTargetY() const { return m_toTargetY; }
    // Parts [first, end) over whatever the bound target holds, with no depth test; `layer`: into
    // a picture of their own, cleared, to be laid over another (premultiplied). The first draw of
    // a frame uploads the whole list.
    void Draw(size_t first, size_t end, bool layer = false);

private:
    void DrawImage(const engine::Image& image);
    void DrawLabel(const engine::Label& label, float scaleFactor);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const engine::Color& color, float shear = 0);
    void Vertex(float x, float y, float u, float v, const engine::Color& color);
    // The graphic being laid out samples this picture (null: the font), under m_clip.
    void Use(const std::shared_ptr<const engine::Texture>& picture);
    // The graphic's vertices put into the part's last run they can join without changing the
    // picture, or into a new run.
    void Place();
    void UploadFont();

    GpuCache& m_cache;
    FontAtlas& m_font;
    BlendState& m_blend;
    RenderStats& m_stats;

    ShaderProgram m_program;
    GLint m_projection = -1, m_texture = -1, m_distanceField = -1, m_premultiplied = -1;
    StreamBuffer m_buffer;
    std::shared_ptr<const engine::Texture> m_white;
    std::shared_ptr<engine::Texture> m_fontTexture;
    uint64_t m_fontVersion = 0;

    UiList m_list;
    bool m_uploaded = false;
    // The part being laid out: its runs, each with its vertices and the box they cover (layout
    // pixels), and the graphic being laid out.
    struct Run {
        UiBatch Draw;
        std::vector<float> Vertices;
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    };
    std::vector<Run> m_runs;
    UiBatch m_graphicDraw;
    std::vector<float> m_graphic;
    float m_screenWidth = 0, m_screenHeight = 0, m_toTargetX = 1, m_toTargetY = 1;
    UiBatch m_clip; // the clip of the graphic being laid out
};

} // namespace bp::platform::gl
