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

bool UiBatch::SameDraw(const UiBatch& o) const {
    return Picture == o.Picture && PictureVersion == o.PictureVersion && Wrap == o.Wrap &&
           Filter == o.Filter && Mipmaps == o.Mipmaps && Clipped == o.Clipped && ClipX == o.ClipX &&
           ClipY == o.ClipY && ClipWidth == o.ClipWidth && ClipHeight == o.ClipHeight;
}

bool UiBatcher::Init(GlFlavour flavour, std::shared_ptr<const engine::Texture> white, std::string& error) {
    if (!m_program.Build(flavour, shaders::kUiVertex, shaders::kUiFragment, {"aPosition", "aUv", "aColor"},
                         error))
        return false;
    m_projection = m_program.Uniform("uProjection");
    m_texture = m_program.Uniform("uTexture");
    m_distanceField = m_program.Uniform("uDistanceField");
    m_premultiplied = m_program.Uniform("uPremultiplied");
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

void UiBatcher::Release() {
    m_program.Release();
    m_buffer.Release();
}

void UiBatcher::Begin(const RenderTarget& target) {
    const engine::DeviceInfo& info = engine::Device::Info();
    m_list.Width = target.Width;
    m_list.Height = target.Height;
    m_list.Vertices.clear();
    m_list.Batches.clear();
    m_list.PartEnds.clear();
    m_list.FontVersion = m_font.Version();
    m_uploaded = false;
    // Layout is in the device's screen pixels; the target may be another size.
    m_screenWidth = info.ScreenWidth > 0 ? float(info.ScreenWidth) : float(target.Width);
    m_screenHeight = info.ScreenHeight > 0 ? float(info.ScreenHeight) : float(target.Height);
    m_toTargetX = float(target.Width) / m_screenWidth;
    m_toTargetY = float(target.Height) / m_screenHeight;
}

size_t UiBatcher::Lay(const std::vector<engine::Canvas*>& canvases) {
    m_runs.clear();
    for (engine::Canvas* canvas : canvases) {
        float scale = canvas->ScaleFactor();
        for (engine::Graphic* g : canvas->Graphics()) {
            // A mask's clip becomes the scissor box, in the target's pixels.
            m_clip = {};
            if (const std::optional<engine::Rect> clip = engine::RectMask::ClipOf(g->GetTransform())) {
                const auto x0 = GLint(std::floor(clip->x * m_toTargetX));
                const auto y0 = GLint(std::floor(clip->y * m_toTargetY));
                const auto x1 = GLint(std::ceil((clip->x + clip->width) * m_toTargetX));
                const auto y1 = GLint(std::ceil((clip->y + clip->height) * m_toTargetY));
                m_clip.Clipped = true;
                m_clip.ClipX = x0, m_clip.ClipY = y0;
                m_clip.ClipWidth = std::max(0, x1 - x0), m_clip.ClipHeight = std::max(0, y1 - y0);
            }
            m_graphic.clear();
            if (auto* image = dynamic_cast<engine::Image*>(g))
                DrawImage(*image);
            else if (auto* label = dynamic_cast<engine::Label*>(g))
                DrawLabel(*label, scale);
            if (!m_graphic.empty()) Place();
        }
    }
    const size_t stride = m_buffer.VertexFloats();
    for (Run& run : m_runs) {
        run.Draw.First = GLint(m_list.Vertices.size() / stride);
        run.Draw.Count = GLsizei(run.Vertices.size() / stride);
        m_list.Vertices.insert(m_list.Vertices.end(), run.Vertices.begin(), run.Vertices.end());
        m_list.Batches.push_back(std::move(run.Draw));
    }
    m_list.PartEnds.push_back(m_list.Batches.size());
    m_list.FontVersion = m_font.Version(); // text laid out may have added glyphs
    return m_list.PartEnds.size() - 1;
}

void UiBatcher::Use(const std::shared_ptr<const engine::Texture>& picture) {
    m_graphicDraw = m_clip;
    m_graphicDraw.Picture = picture;
    if (picture) {
        m_graphicDraw.PictureVersion = picture->Version();
        m_graphicDraw.Wrap = picture->Wrap;
        m_graphicDraw.Filter = picture->Filter;
        m_graphicDraw.Mipmaps = picture->Mipmaps;
    }
}

void UiBatcher::Place() {
    const size_t stride = m_buffer.VertexFloats();
    float x0 = m_graphic[0], y0 = m_graphic[1], x1 = x0, y1 = y0;
    for (size_t i = stride; i < m_graphic.size(); i += stride) {
        x0 = std::min(x0, m_graphic[i]), x1 = std::max(x1, m_graphic[i]);
        y0 = std::min(y0, m_graphic[i + 1]), y1 = std::max(y1, m_graphic[i + 1]);
    }
    // Every pixel a triangle covers has its centre inside the triangle's box; the margin keeps
    // boxes that only touch apart.
    constexpr float kMargin = 1;
    auto overlaps = [&](const Run& r) {
        return x0 < r.X1 + kMargin && r.X0 < x1 + kMargin && y0 < r.Y1 + kMargin && r.Y0 < y1 + kMargin;
    };
    Run* into = nullptr;
    for (size_t i = m_runs.size(); i-- > 0;) {
        if (m_runs[i].Draw.SameDraw(m_graphicDraw)) {
            into = &m_runs[i];
            break;
        }
        if (overlaps(m_runs[i])) break; // drawn over it: it must come after that run
    }
    if (!into) {
        into = &m_runs.emplace_back();
        into->Draw = m_graphicDraw;
        into->X0 = x0, into->Y0 = y0, into->X1 = x1, into->Y1 = y1;
    }
    into->Vertices.insert(into->Vertices.end(), m_graphic.begin(), m_graphic.end());
    into->X0 = std::min(into->X0, x0), into->Y0 = std::min(into->Y0, y0);
    into->X1 = std::max(into->X1, x1), into->Y1 = std::max(into->Y1, y1);
}

void UiBatcher::Draw(size_t first, size_t end, bool layer) {
    end = std::min(end, m_list.PartEnds.size());
    if (first >= end) return;
    const size_t from = first == 0 ? 0 : m_list.PartEnds[first - 1], to = m_list.PartEnds[end - 1];
    if (from >= to) return;
    if (!m_uploaded) {
        m_buffer.Upload(m_list.Vertices, m_stats);
        m_uploaded = true;
    }
    UploadFont();
    glViewport(0, 0, m_list.Width, m_list.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_blend.Set(layer ? BlendMode::Premultiplied : BlendMode::Alpha);
    m_program.Use();
    m_program.Set(m_premultiplied, {layer ? 1.f : 0.f});
    m_program.SetMatrix(m_projection,
                        engine::Matrix4x4::Orthographic(0, m_screenWidth, 0, m_screenHeight, -1, 1).m);
    state::ActiveTexture(GL_TEXTURE0);
    bool clipped = false;
    for (size_t i = from; i < to; ++i) {
        const UiBatch& b = m_list.Batches[i];
        if (b.Clipped) {
            if (!clipped) glEnable(GL_SCISSOR_TEST);
            glScissor(b.ClipX, b.ClipY, b.ClipWidth, b.ClipHeight);
        } else if (clipped) {
            glDisable(GL_SCISSOR_TEST);
        }
        clipped = b.Clipped;
        if (!b.Picture)
            m_cache.BindTexture(m_fontTexture);
        else if (!m_cache.BindTexture(b.Picture))
            m_cache.BindTexture(m_white);
        m_program.Set(m_distanceField, {b.Picture ? 0.f : 1.f});
        m_buffer.DrawRange(b.First, b.Count, m_stats);
        ++m_stats.InterfaceDraws;
    }
    if (clipped) glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    m_blend.Set(BlendMode::Off);
}

void UiBatcher::UploadFont() {
    if (m_fontVersion == m_font.Version()) return;
    const auto& field = m_font.Pixels();
    std::vector<uint8_t> rgba(field.size() * 4);
    for (size_t i = 0; i < field.size(); ++i)
        std::fill_n(&rgba[i * 4], 4, field[i]);
    m_fontTexture->SetPixels(std::move(rgba));
    m_fontVersion = m_font.Version();
}

void UiBatcher::Vertex(float x, float y, float u, float v, const Color& c) {
    m_graphic.insert(m_graphic.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}

// Two triangles sharing the diagonal from bottom left to top right. Shear shifts only the top
// corners, so italics lean while their base stays put.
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
    Use(texture ? texture : m_white);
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
    Use(nullptr);
    for (const GlyphQuad& q : quads)
        Quad(q.X0, q.Y0, q.X1, q.Y1, q.U0, q.V0, q.U1, q.V1, q.Tint, q.Shear);
    m_stats.Glyphs += int(quads.size());
}

} // namespace bp::platform::gl
