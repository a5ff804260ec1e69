#pragma once
// Draws UI canvases: every image and label of a canvas in its order, as screen-space triangles
// gathered into one buffer and sent in one draw call for each run of graphics sharing a picture
// (all text shares the font's distance field).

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
class Texture;
} // namespace engine

namespace bp::platform::gl {

class UiBatcher {
public:
    UiBatcher(GpuCache& cache, FontAtlas& font, BlendState& blend, RenderStats& stats)
        : m_cache(cache), m_font(font), m_blend(blend), m_stats(stats) {}
    UiBatcher(const UiBatcher&) = delete;
    UiBatcher& operator=(const UiBatcher&) = delete;

    // Builds the program and buffers; `white` stands in for a graphic without a picture.
    bool Init(GlFlavour flavour, std::shared_ptr<const engine::Texture> white, std::string& error);
    // The canvases over whatever the target holds, with no depth test.
    void Draw(const std::vector<engine::Canvas*>& canvases, const RenderTarget& target);

private:
    void DrawImage(const engine::Image& image);
    void DrawLabel(const engine::Label& label, float scaleFactor);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const engine::Color& color, float shear = 0);
    void Vertex(float x, float y, float u, float v, const engine::Color& color);
    // Starts a new batch when the picture changes; null with `distanceField` is the font.
    void Use(const std::shared_ptr<const engine::Texture>& texture, bool distanceField);
    void Flush();

    GpuCache& m_cache;
    FontAtlas& m_font;
    BlendState& m_blend;
    RenderStats& m_stats;

    ShaderProgram m_program;
    GLint m_projection = -1, m_texture = -1, m_distanceField = -1;
    StreamBuffer m_buffer;
    std::shared_ptr<const engine::Texture> m_white;
    std::shared_ptr<engine::Texture> m_fontTexture;
    uint64_t m_fontVersion = 0;

    std::vector<float> m_vertices;
    const engine::Texture* m_textureBound = nullptr;
    std::shared_ptr<const engine::Texture> m_textureHeld;
    bool m_distanceFieldBound = false;
};

} // namespace bp::platform::gl
