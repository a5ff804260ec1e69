#include "platform/gl/UiBatcher.h"

#include "engine/platform/Device.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace bp::platform::gl {

using engine::Color;

bool UiBatcher::Init(GlFlavour flavour, std::shared_ptr<const engine::Texture> white, std::string& error) {
    if (!m_program.Build(flavour, shaders::kUiVertex, shaders::kUiFragment, {"aPosition", "aUv", "aColor"},
                         error))
        return false;
    m_projection = m_program.Uniform("uProjection");
    m_texture = m_program.Uniform("uTexture");
    m_distanceField = m_program.Uniform("uDistanceField");
    m_program.Use();
    glUniform1i(m_texture, 0);
    m_white = std::move(white);

    m_buffer.Create({2, 2, 4}); // position, uv, colour

    // The atlas goes to the GPU as an ordinary RGBA texture sampled like every other picture: a
    // software rasteriser compiles one shader variant per texture format and sampler setting, and
    // each costs a pause the first time it is drawn.
    m_fontTexture = std::make_shared<engine::Texture>(FontAtlas::kAtlasSize, FontAtlas::kAtlasSize);
    m_fontTexture->Name = "font atlas";
    m_fontVersion = 0;
    return true;
}

void UiBatcher::Draw(const std::vector<engine::Canvas*>& canvases, const RenderTarget& target) {
    if (canvases.empty()) return;
    const engine::DeviceInfo& info = engine::Device::Info();
    glViewport(0, 0, target.Width, target.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_blend.Set(BlendMode::Alpha);
    m_program.Use();
    // Layout is in the device's screen pixels; the target may be another size.
    float w = info.ScreenWidth > 0 ? float(info.ScreenWidth) : float(target.Width);
    float h = info.ScreenHeight > 0 ? float(info.ScreenHeight) : float(target.Height);
    glUniformMatrix4fv(m_projection, 1, GL_FALSE, engine::Matrix4x4::Orthographic(0, w, 0, h, -1, 1).m);
    m_buffer.Bind();
    m_vertices.clear();
    m_textureBound = nullptr;
    m_textureHeld.reset();
    m_distanceFieldBound = false;
    // A mask's clip becomes the scissor box, in the target's pixels.
    const float toTargetX = float(target.Width) / w, toTargetY = float(target.Height) / h;
    std::optional<engine::Rect> scissor;
    auto clipTo = [&](const std::optional<engine::Rect>& clip) {
        if (clip == scissor) return;
        Flush();
        scissor = clip;
        if (!clip) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        const auto x0 = GLint(std::floor(clip->x * toTargetX)), y0 = GLint(std::floor(clip->y * toTargetY));
        const auto x1 = GLint(std::ceil((clip->x + clip->width) * toTargetX));
        const auto y1 = GLint(std::ceil((clip->y + clip->height) * toTargetY));
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    };
    for (engine::Canvas* canvas : canvases) {
        float scale = canvas->ScaleFactor();
        for (engine::Graphic* g : canvas->Graphics()) {
            clipTo(engine::RectMask::ClipOf(g->GetTransform()));
            if (auto* image = dynamic_cast<engine::Image*>(g))
                DrawImage(*image);
            else if (auto* label = dynamic_cast<engine::Label*>(g))
                DrawLabel(*label, scale);
        }
    }
    clipTo(std::nullopt);
    Flush();
    m_textureHeld.reset();
    glDepthMask(GL_TRUE);
    m_blend.Set(BlendMode::Off);
}

void UiBatcher::Use(const std::shared_ptr<const engine::Texture>& texture, bool distanceField) {
    const engine::Texture* t = distanceField ? nullptr : texture.get();
    if (!m_vertices.empty() && t == m_textureBound && distanceField == m_distanceFieldBound) return;
    Flush();
    m_textureBound = t;
    m_textureHeld = distanceField ? nullptr : texture;
    m_distanceFieldBound = distanceField;
}

void UiBatcher::Flush() {
    if (m_vertices.empty()) return;
    state::ActiveTexture(GL_TEXTURE0);
    if (m_distanceFieldBound) {
        if (m_fontVersion != m_font.Version()) {
            const auto& field = m_font.Pixels();
            std::vector<uint8_t> rgba(field.size() * 4);
            for (size_t i = 0; i < field.size(); ++i)
                std::fill_n(&rgba[i * 4], 4, field[i]);
            m_fontTexture->SetPixels(std::move(rgba));
            m_fontVersion = m_font.Version();
        }
        m_cache.BindTexture(m_fontTexture);
    } else if (!m_cache.BindTexture(m_textureHeld)) {
        m_cache.BindTexture(m_white);
    }
    m_program.Use();
    glUniform1f(m_distanceField, m_distanceFieldBound ? 1.f : 0.f);
    m_buffer.Draw(m_vertices, m_stats);
    m_vertices.clear();
}

void UiBatcher::Vertex(float x, float y, float u, float v, const Color& c) {
    m_vertices.insert(m_vertices.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}

void UiBatcher::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     const Color& c, float shear) {
    Vertex(x0, y0, u0, v0, c);
    Vertex(x1, y0, u1, v0, c);
    Vertex(x1 + shear, y1, u1, v1, c);
    Vertex(x0, y0, u0, v0, c);
    Vertex(x1 + shear, y1, u1, v1, c);
    Vertex(x0 + shear, y1, u0, v1, c);
}

void UiBatcher::DrawImage(const engine::Image& image) {
    Color color = image.DrawColor();
    if (color.a <= 0.002f) return;
    engine::Rect rect = image.DrawRect(image.ScreenRect());
    if (rect.width <= 0 || rect.height <= 0) return;
    const auto& sprite = image.GetSprite();
    std::shared_ptr<const engine::Texture> texture = sprite ? sprite->SourceTexture : nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        float tw = float(texture->Width()), th = float(texture->Height());
        u0 = sprite->TextureRect.x / tw, u1 = (sprite->TextureRect.x + sprite->TextureRect.width) / tw;
        v0 = sprite->TextureRect.y / th, v1 = (sprite->TextureRect.y + sprite->TextureRect.height) / th;
    }
    Use(texture ? texture : m_white, false);
    auto uvAt = [&](float x, float y, float& u, float& v) {
        u = u0 + (u1 - u0) * (x - rect.x) / rect.width;
        v = v0 + (v1 - v0) * (y - rect.y) / rect.height;
    };
    using engine::Image;
    if (image.Type == Image::ImageType::Filled && image.Method == Image::FillMethod::Radial360) {
        float amount = image.FillAmount();
        if (amount <= 0) return;
        float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
        // Angles measured clockwise from straight down when filling clockwise, and the other way
        // round otherwise; the origin picks the starting side.
        const float startAngles[4] = {-engine::math::Pi / 2, 0, engine::math::Pi / 2, engine::math::Pi};
        float start = startAngles[std::clamp(image.FillOrigin, 0, 3)];
        float dir = image.FillClockwise ? -1.f : 1.f;
        float sweep = amount * 2 * engine::math::Pi;
        // Points on the rectangle's edge along the sweep, at fine steps (the rectangle's corners
        // fall between steps closely enough at 64 steps a turn).
        int steps = std::max(2, int(std::ceil(64 * amount)));
        auto edge = [&](float angle, float& x, float& y) {
            float dx = std::cos(angle), dy = std::sin(angle);
            float tx = std::fabs(dx) > 1e-6f ? (rect.width * 0.5f) / std::fabs(dx) : 1e30f;
            float ty = std::fabs(dy) > 1e-6f ? (rect.height * 0.5f) / std::fabs(dy) : 1e30f;
            float t = std::min(tx, ty);
            x = cx + dx * t, y = cy + dy * t;
        };
        float cu, cv;
        uvAt(cx, cy, cu, cv);
        for (int i = 0; i < steps; ++i) {
            float a0 = start + dir * sweep * float(i) / float(steps);
            float a1 = start + dir * sweep * float(i + 1) / float(steps);
            float x0, y0, x1, y1, uA, vA, uB, vB;
            edge(a0, x0, y0);
            edge(a1, x1, y1);
            uvAt(x0, y0, uA, vA);
            uvAt(x1, y1, uB, vB);
            Vertex(cx, cy, cu, cv, color);
            Vertex(x0, y0, uA, vA, color);
            Vertex(x1, y1, uB, vB, color);
        }
        return;
    }
    engine::Rect fill = image.FillRect(rect);
    if (fill.width <= 0 || fill.height <= 0) return;
    float fu0, fv0, fu1, fv1;
    uvAt(fill.x, fill.y, fu0, fv0);
    uvAt(fill.x + fill.width, fill.y + fill.height, fu1, fv1);
    Quad(fill.x, fill.y, fill.x + fill.width, fill.y + fill.height, fu0, fv0, fu1, fv1, color);
}

void UiBatcher::DrawLabel(const engine::Label& label, float scaleFactor) {
    const auto& runs = label.Runs();
    if (runs.empty() || !m_font.HasFace(FontFace::Regular)) return;
    std::vector<Color> colors;
    colors.reserve(runs.size());
    bool visible = false;
    for (const auto& run : runs) {
        colors.push_back(label.RunColor(run));
        visible = visible || colors.back().a > 0.002f;
    }
    if (!visible) return;
    TextStyle style;
    // The text scales with the transforms above it, as its rectangle does.
    const float scale = scaleFactor * label.ScaleOnCanvas();
    if (scale <= 0) return;
    style.SizePixels = float(label.FontSize) * scale;
    style.RunSizeScale = scale;
    style.Bold = label.Bold;
    style.Alignment = label.Alignment;
    std::vector<GlyphQuad> quads = LayoutText(m_font, runs, colors, style, label.ScreenRect());
    if (quads.empty()) return;
    Use(nullptr, true);
    for (const GlyphQuad& q : quads)
        Quad(q.X0, q.Y0, q.X1, q.Y1, q.U0, q.V0, q.U1, q.V1, q.Tint, q.Shear);
    m_stats.Glyphs += int(quads.size());
}

} // namespace bp::platform::gl
