#include "app/art/UiArt.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace bp::app {

using engine::Color;

const UiPalette& ScreenPalette() {
    static const UiPalette p{
        .Ink = Color::Hex(0x1E2A36),
        .Panel = Color::Hex(0xF5F2EA),
        .Dim = Color::Hex(0x1B2636, 0.62f),
        // Each colour a white caption sits on keeps 3 : 1 against it.
        .Primary = Color::Hex(0x2E9A5E),
        .Secondary = Color::Hex(0x3E6D9C),
        .Video = Color::Hex(0xE3671E),
        .Warning = Color::Hex(0xD9485F),
        .BarTrack = Color::Hex(0x8FB3CB),
        .BarFill = Color::Hex(0xFFD84A),
        .LightText = Color::Hex(0xFFFFFF),
    };
    return p;
}

float RelativeLuminance(const Color& c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float ContrastRatio(const Color& a, const Color& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

namespace {

constexpr float kPi = 3.14159265f;

// A shape as a signed distance (negative inside, in pixels) and the box outside of which it
// covers nothing, so painting it visits only that box.
struct Shape {
    // The functions below capture their parameters by value, so a Shape stays usable after the
    // call that built it returns.
    std::function<float(float, float)> Distance;
    // The default box covers any canvas. Its limits still fit in an int after the two-pixel margin
    // is added, which the casts in ClampX and ClampY depend on.
    float MinX = -1e9f, MinY = -1e9f, MaxX = 1e9f, MaxY = 1e9f;
};

// A picture drawn from shapes, edges smoothed over one pixel, painted over each other in order.
class Painter {
public:
    Painter(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * h, Color::Clear()) {}
    int W() const { return m_w; }
    int H() const { return m_h; }

    // Blends with the usual "over" rule on colours that are not premultiplied by alpha. Half
    // coverage of white on a clear pixel gives a = 0.5 and colour (1 * 0.5 + 0) / 0.5 = 1, so a
    // soft edge stays pure white and only its alpha falls.
    void Fill(const Shape& shape, Color c) {
        // The margin of two leaves room for the smoothed edge and for the cast dropping the
        // fraction. The upper bounds are exclusive, so clamping to the canvas size keeps every
        // index valid, and a shape wholly off the canvas gives an empty loop.
        const int x0 = ClampX(shape.MinX - 2), x1 = ClampX(shape.MaxX + 2);
        const int y0 = ClampY(shape.MinY - 2), y1 = ClampY(shape.MaxY + 2);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Sampled at the pixel's centre. A distance of -0.5 or less gives full coverage, 0
                // gives half and 0.5 or more gives none, which is the one-pixel ramp.
                float d = shape.Distance(float(x) + 0.5f, float(y) + 0.5f);
                float cover = std::clamp(0.5f - d, 0.f, 1.f) * c.a;
                if (cover <= 0) continue;
                Color& dst = m_px[size_t(y) * m_w + x];
                float a = cover + dst.a * (1 - cover);
                if (a <= 0) continue;
                dst = Color((c.r * cover + dst.r * dst.a * (1 - cover)) / a,
                            (c.g * cover + dst.g * dst.a * (1 - cover)) / a,
                            (c.b * cover + dst.b * dst.a * (1 - cover)) / a, a);
            }
    }
    // Cuts a shape out of what is painted.
    void Erase(const Shape& shape) {
        const int x0 = ClampX(shape.MinX - 2), x1 = ClampX(shape.MaxX + 2);
        const int y0 = ClampY(shape.MinY - 2), y1 = ClampY(shape.MaxY + 2);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float cover = std::clamp(0.5f - shape.Distance(float(x) + 0.5f, float(y) + 0.5f), 0.f, 1.f);
                // Only alpha drops and the old colour stays behind. That does no harm to a later
                // Fill, which weights the existing colour by its alpha.
                m_px[size_t(y) * m_w + x].a *= 1 - cover;
            }
    }

    SpritePtr Finish(const std::string& name) const {
        auto texture = std::make_shared<engine::Texture>(m_w, m_h);
        texture->Name = name;
        texture->Wrap = engine::TextureWrap::Clamp;
        texture->SetPixels(Rgba());
        return ToSprite(texture, name);
    }

    // A w × h picture that `paint` paints the first time it is shown (or made ahead of that).
    static SpritePtr Later(int w, int h, const std::string& name, std::function<void(Painter&)> paint) {
        auto texture = engine::Texture::Deferred(w, h, [w, h, paint = std::move(paint)] {
            Painter p(w, h);
            paint(p);
            return p.Rgba();
        });
        texture->Name = name;
        texture->Wrap = engine::TextureWrap::Clamp;
        return ToSprite(texture, name);
    }

    static SpritePtr ToSprite(std::shared_ptr<engine::Texture> texture, const std::string& name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->Name = name;
        // The rectangle spans the whole texture in pixels. It has to be read before the move below
        // empties `texture`.
        sprite->TextureRect = {0, 0, float(texture->Width()), float(texture->Height())};
        sprite->SourceTexture = std::move(texture);
        return sprite;
    }

private:
    std::vector<uint8_t> Rgba() const {
        std::vector<uint8_t> rgba(m_px.size() * 4);
        for (size_t i = 0; i < m_px.size(); ++i) {
            const Color& c = m_px[i];
            rgba[i * 4 + 0] = engine::Texture::ToByte(c.r);
            rgba[i * 4 + 1] = engine::Texture::ToByte(c.g);
            rgba[i * 4 + 2] = engine::Texture::ToByte(c.b);
            rgba[i * 4 + 3] = engine::Texture::ToByte(c.a);
        }
        return rgba;
    }
    int ClampX(float v) const { return std::clamp(int(v), 0, m_w); }
    int ClampY(float v) const { return std::clamp(int(v), 0, m_h); }

    int m_w, m_h;
    std::vector<Color> m_px;
};

using Sdf = Shape;

Sdf Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}
Sdf Box(float cx, float cy, float hw, float hh, float r) {
    return {[=](float x, float y) {
                float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
                float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
                return outside + std::min(std::max(qx, qy), 0.f) - r;
            },
            cx - hw, cy - hh, cx + hw, cy + hh};
}
Sdf Segment(float ax, float ay, float bx, float by, float halfWidth) {
    return {[=](float x, float y) {
                float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
                float len2 = dx * dx + dy * dy;
                float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
                return std::hypot(px - dx * t, py - dy * t) - halfWidth;
            },
            std::min(ax, bx) - halfWidth, std::min(ay, by) - halfWidth, std::max(ax, bx) + halfWidth,
            std::max(ay, by) + halfWidth};
}
// A ring between two angles (degrees, counter-clockwise from +x).
Sdf Arc(float cx, float cy, float r, float halfWidth, float from, float to) {
    return {[=](float x, float y) {
                float a = std::atan2(y - cy, x - cx) * 180.f / kPi;
                while (a < from)
                    a += 360;
                while (a > from + 360)
                    a -= 360;
                float ring = std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
                if (a <= to) return ring;
                // Past the ends: the distance to the nearer end cap.
                auto end = [&](float deg) {
                    float ex = cx + r * std::cos(deg * kPi / 180), ey = cy + r * std::sin(deg * kPi / 180);
                    return std::hypot(x - ex, y - ey) - halfWidth;
                };
                return std::min(end(from), end(to));
            },
            cx - r - halfWidth, cy - r - halfWidth, cx + r + halfWidth, cy + r + halfWidth};
}
// A convex polygon, corners counter-clockwise.
Sdf Polygon(const std::vector<engine::Vector2>& pts) {
    Shape shape{{}, 1e9f, 1e9f, -1e9f, -1e9f};
    shape.Distance = [pts](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            engine::Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
            float side = ((x - a.x) * ey - (y - a.y) * ex) / len; // > 0 outside for CCW
            d = std::max(d, side);
        }
        return d;
    };
    for (const engine::Vector2& p : pts) {
        shape.MinX = std::min(shape.MinX, p.x), shape.MinY = std::min(shape.MinY, p.y);
        shape.MaxX = std::max(shape.MaxX, p.x), shape.MaxY = std::max(shape.MaxY, p.y);
    }
    return shape;
}

const Color kWhite = Color::White();

constexpr int kIconSize = 128;

void PaintIcon(Painter& p, Icon icon) {
    const int n = kIconSize;
    const float c = n / 2.f;
    switch (icon) {
    case Icon::Pause:
        p.Fill(Box(c - 18, c, 10, 34, 5), kWhite);
        p.Fill(Box(c + 18, c, 10, 34, 5), kWhite);
        break;
    case Icon::Settings:
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * kPi / 4;
            p.Fill(Segment(c, c, c + std::cos(a) * 44, c + std::sin(a) * 44, 10), kWhite);
        }
        p.Fill(Circle(c, c, 34), kWhite);
        p.Erase(Circle(c, c, 14));
        break;
    case Icon::Reset:
        p.Fill(Arc(c, c, 34, 8, 60, 360), kWhite);
        p.Fill(Polygon({{c + 17, c + 29}, {c + 46, c + 58}, {c + 52, c + 20}}), kWhite);
        break;
    case Icon::Skin: // a small car seen from the side
        p.Fill(Box(c, c - 6, 50, 18, 10), kWhite);
        p.Fill(Box(c - 4, c + 18, 28, 16, 12), kWhite);
        p.Erase(Box(c - 4, c + 20, 20, 9, 4));
        p.Erase(Circle(c - 28, c - 26, 15));
        p.Erase(Circle(c + 28, c - 26, 15));
        p.Fill(Circle(c - 28, c - 26, 11), kWhite);
        p.Fill(Circle(c + 28, c - 26, 11), kWhite);
        break;
    case Icon::Video:
        p.Fill(Box(c - 10, c, 34, 26, 8), kWhite);
        p.Fill(Polygon({{c + 22, c}, {c + 52, c - 24}, {c + 52, c + 24}}), kWhite);
        p.Erase(Polygon({{c - 22, c - 12}, {c + 2, c}, {c - 22, c + 12}}));
        break;
    case Icon::SoundOn:
    case Icon::SoundOff:
        p.Fill(Box(c - 32, c, 12, 16, 3), kWhite);
        p.Fill(Polygon({{c - 30, c - 16}, {c - 2, c - 38}, {c - 2, c + 38}, {c - 30, c + 16}}), kWhite);
        if (icon == Icon::SoundOn) {
            p.Fill(Arc(c - 2, c, 22, 5, -45, 45), kWhite);
            p.Fill(Arc(c - 2, c, 40, 5, -45, 45), kWhite);
        } else {
            p.Fill(Segment(c + 14, c - 18, c + 48, c + 18, 6), kWhite);
            p.Fill(Segment(c + 14, c + 18, c + 48, c - 18, 6), kWhite);
        }
        break;
    case Icon::VibrateOn:
    case Icon::VibrateOff:
        p.Fill(Box(c, c, 20, 36, 7), kWhite);
        p.Erase(Box(c, c + 2, 13, 26, 3));
        if (icon == Icon::VibrateOn) {
            for (float s : {-1.f, 1.f}) {
                p.Fill(Segment(c + s * 32, c - 18, c + s * 32, c + 18, 4), kWhite);
                p.Fill(Segment(c + s * 44, c - 10, c + s * 44, c + 10, 4), kWhite);
            }
        } else {
            p.Fill(Segment(c - 44, c - 44, c + 44, c + 44, 6), kWhite);
        }
        break;
    case Icon::Close:
        p.Fill(Segment(c - 30, c - 30, c + 30, c + 30, 9), kWhite);
        p.Fill(Segment(c - 30, c + 30, c + 30, c - 30, 9), kWhite);
        break;
    case Icon::Play:
        p.Fill(Polygon({{c - 24, c - 36}, {c + 38, c}, {c - 24, c + 36}}), kWhite);
        break;
    case Icon::Lock: // a padlock: the shackle over a body with a keyhole
        p.Fill(Arc(c, c + 14, 22, 7, 0, 180), kWhite);
        p.Fill(Segment(c - 22, c + 14, c - 22, c - 2, 7), kWhite);
        p.Fill(Segment(c + 22, c + 14, c + 22, c - 2, 7), kWhite);
        p.Fill(Box(c, c - 18, 36, 28, 8), kWhite);
        p.Erase(Circle(c, c - 12, 7));
        p.Erase(Box(c, c - 26, 3, 10, 2));
        break;
    case Icon::ArrowLeft:
    case Icon::ArrowRight: {
        const float s = icon == Icon::ArrowRight ? 1.f : -1.f;
        p.Fill(Segment(c - s * 14, c + 34, c + s * 20, c, 11), kWhite);
        p.Fill(Segment(c + s * 20, c, c - s * 14, c - 34, 11), kWhite);
        break;
    }
    case Icon::Undo: // a hook back to the left: the way the last press came
        p.Fill(Segment(c + 8, c + 18, c - 24, c + 18, 8), kWhite);
        p.Fill(Polygon({{c - 48, c + 18}, {c - 22, c - 6}, {c - 22, c + 42}}), kWhite);
        p.Fill(Arc(c + 8, c - 4, 22, 8, -90, 90), kWhite);
        p.Fill(Segment(c + 8, c - 26, c - 16, c - 26, 8), kWhite);
        break;
    case Icon::Finger: // a pointing hand, finger up, with a soft shadow edge
        p.Fill(Box(c, c - 24, 30, 30, 14), Color::Hex(0x1E2A36, 0.5f));
        p.Fill(Box(c - 6, c + 20, 11, 40, 11), Color::Hex(0x1E2A36, 0.5f));
        p.Fill(Box(c, c - 22, 27, 27, 12), kWhite);
        p.Fill(Box(c - 6, c + 20, 8, 37, 8), kWhite);
        break;
    }
}

// A face: yellow disc with a darker rim, then its features.
Painter Face(const Color& skin) {
    const int n = 256;
    Painter p(n, n);
    p.Fill(Circle(128, 124, 118), Color::Hex(0xE8A93A));
    p.Fill(Circle(128, 128, 112), skin);
    return p;
}

const Color kFeature = Color::Hex(0x4A2E1A);

} // namespace

SpritePtr RoundedRectSprite(int width, int height, float radius) {
    static std::map<std::tuple<int, int, int>, SpritePtr> cache;
    auto key = std::make_tuple(width, height, int(radius));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Drawn when first shown: most panels belong to screens that are not open at the start.
    auto texture = engine::Texture::Deferred(width, height, [width, height, radius] {
        // White everywhere; only the alpha of the corners and the one-pixel rim is worked out.
        std::vector<uint8_t> rgba(size_t(width) * height * 4, 255);
        const float w = float(width), h = float(height);
        const float hw = w / 2.f - 1, hh = h / 2.f - 1, r = std::min({radius, hw, hh});
        for (int y = 0; y < height; ++y) {
            float qy = std::fabs(float(y) + 0.5f - h / 2.f) - hh + r;
            for (int x = 0; x < width; ++x) {
                float qx = std::fabs(float(x) + 0.5f - w / 2.f) - hw + r;
                if (qx < -1 && qy < -1) continue; // inside, clear of every edge
                float d =
                    std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
                rgba[((size_t(y) * size_t(width)) + size_t(x)) * 4 + 3] =
                    engine::Texture::ToByte(std::clamp(0.5f - d, 0.f, 1.f));
            }
        }
        return rgba;
    });
    texture->Name = "panel";
    texture->Wrap = engine::TextureWrap::Clamp;
    return cache[key] = Painter::ToSprite(texture, "panel");
}

SpritePtr CircleSprite(int diameter) {
    return RoundedRectSprite(diameter, diameter, float(diameter) / 2.f - 1);
}

SpritePtr IconSprite(Icon icon) {
    static std::map<Icon, SpritePtr> cache;
    if (auto it = cache.find(icon); it != cache.end()) return it->second;
    return cache[icon] =
               Painter::Later(kIconSize, kIconSize, "icon", [icon](Painter& p) { PaintIcon(p, icon); });
}

SpritePtr CoinSprite() {
    static SpritePtr coin = [] {
        Painter p(96, 96);
        // The darker disc reaches down to y = 2 and the lighter one only to y = 8, which leaves a
        // 6 pixel edge below. At the top the lighter disc covers it completely.
        p.Fill(Circle(48, 46, 44), Color::Hex(0xD99A1E));
        p.Fill(Circle(48, 50, 42), Color::Hex(0xFFD84A));
        // From 0 to 360 every shifted angle falls within the arc, so this is a closed ring without
        // end caps.
        p.Fill(Arc(48, 50, 30, 4, 0, 360), Color::Hex(0xE8B030));
        p.Fill(Box(48, 50, 7, 18, 3), Color::Hex(0xE8B030));
        return p.Finish("coin");
    }();
    return coin;
}

std::vector<SpritePtr> HappyFaces() {
    static std::vector<SpritePtr> faces = [] {
        std::vector<SpritePtr> out;
        const Color skin = Color::Hex(0xFFD84A);
        { // big smile
            Painter p = Face(skin);
            p.Fill(Circle(90, 150, 14), kFeature);
            p.Fill(Circle(166, 150, 14), kFeature);
            p.Fill(Arc(128, 120, 56, 8, 200, 340), kFeature);
            out.push_back(p.Finish("face happy"));
        }
        { // grin with closed happy eyes
            Painter p = Face(skin);
            p.Fill(Arc(90, 140, 18, 6, 20, 160), kFeature);
            p.Fill(Arc(166, 140, 18, 6, 20, 160), kFeature);
            p.Fill(Polygon({{70, 110}, {186, 110}, {128, 50}}), kFeature);
            p.Fill(Box(128, 108, 58, 6, 3), kFeature);
            out.push_back(p.Finish("face grin"));
        }
        { // star eyes
            Painter p = Face(skin);
            for (float ex : {90.f, 166.f}) {
                std::vector<engine::Vector2> star;
                for (int i = 0; i < 10; ++i) {
                    float a = kPi / 2 + float(i) * kPi / 5;
                    float r = i % 2 ? 9.f : 22.f;
                    star.push_back({ex + r * std::cos(a), 150 + r * std::sin(a)});
                }
                // Two convex halves of the star: its points as triangles around the centre.
                for (int i = 0; i < 10; i += 2)
                    p.Fill(Polygon({star[static_cast<size_t>((i + 9) % 10)],
                                    star[static_cast<size_t>(i)],
                                    star[static_cast<size_t>(i) + 1],
                                    {ex, 150}}),
                           Color::Hex(0xD9485F));
            }
            p.Fill(Arc(128, 116, 50, 8, 200, 340), kFeature);
            out.push_back(p.Finish("face stars"));
        }
        return out;
    }();
    return faces;
}

std::vector<SpritePtr> SadFaces() {
    static std::vector<SpritePtr> faces = [] {
        std::vector<SpritePtr> out;
        const Color skin = Color::Hex(0xFFD84A);
        { // frown
            Painter p = Face(skin);
            p.Fill(Circle(90, 150, 13), kFeature);
            p.Fill(Circle(166, 150, 13), kFeature);
            // Here the upper part of a circle centred low on the face is used: the middle is at y
            // = 100 and the ends near 88, so the mouth turns down.
            p.Fill(Arc(128, 50, 50, 8, 50, 130), kFeature);
            out.push_back(p.Finish("face sad"));
        }
        { // a tear
            Painter p = Face(skin);
            // The lower arcs make lowered lids, where the grinning face uses the upper arcs for
            // its eyes.
            p.Fill(Arc(90, 156, 16, 6, 200, 340), kFeature);
            p.Fill(Arc(166, 156, 16, 6, 200, 340), kFeature);
            p.Fill(Circle(166, 112, 12), Color::Hex(0x6FC3FF));
            p.Fill(Polygon({{154, 114}, {166, 138}, {178, 114}}), Color::Hex(0x6FC3FF));
            p.Fill(Arc(128, 54, 44, 8, 55, 125), kFeature);
            out.push_back(p.Finish("face tear"));
        }
        { // dizzy: crossed eyes, flat mouth
            Painter p = Face(skin);
            for (float ex : {90.f, 166.f}) {
                // Two diagonal strokes cross at y = 150, the height of the round eyes on the other
                // faces.
                p.Fill(Segment(ex - 14, 136, ex + 14, 164, 6), kFeature);
                p.Fill(Segment(ex - 14, 164, ex + 14, 136, 6), kFeature);
            }
            p.Fill(Segment(92, 84, 164, 84, 7), kFeature);
            out.push_back(p.Finish("face dizzy"));
        }
        return out;
    }();
    return faces;
}

} // namespace bp::app
