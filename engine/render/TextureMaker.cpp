#include "engine/render/TextureMaker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

std::shared_ptr<Texture> TextureMaker::Solid(int width, int height, const Color& color) {
    auto t = std::make_shared<Texture>(width, height, color);
    t->Name = "Solid";
    return t;
}

namespace {
// A texture whose every pixel is colourAt(x, y, width, height) (the texture's own size, at least
// one pixel each way), written in one go.
template <class ColourAt>
std::shared_ptr<Texture> Painted(const char* name, int width, int height, ColourAt colourAt) {
    auto t = std::make_shared<Texture>(width, height);
    t->Name = name;
    const int w = t->Width(), h = t->Height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint8_t* p = px.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            const Color c = colourAt(x, y, w, h);
            p[0] = Texture::ToByte(c.r);
            p[1] = Texture::ToByte(c.g);
            p[2] = Texture::ToByte(c.b);
            p[3] = Texture::ToByte(c.a);
        }
    t->SetPixels(std::move(px));
    return t;
}
} // namespace

std::shared_ptr<Texture> TextureMaker::Stripes(int width, int height, const Color& a, const Color& b,
                                               int pairs, StripeDirection direction) {
    pairs = std::max(1, pairs);
    return Painted("Stripes", width, height, [&](int x, int y, int w, int h) {
        // Pixel centres, so each stripe covers the same number of pixels.
        float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
        float s = direction == StripeDirection::Vertical
                      ? u
                      : (direction == StripeDirection::Horizontal ? v : u + v);
        return static_cast<long>(std::floor(s * float(pairs) * 2.f)) % 2 == 0 ? a : b;
    });
}

std::shared_ptr<Texture> TextureMaker::Checker(int width, int height, const Color& a, const Color& b,
                                               int cellsX, int cellsY) {
    cellsX = std::max(1, cellsX);
    cellsY = std::max(1, cellsY);
    auto t = Painted("Checker", width, height, [&](int x, int y, int w, int h) {
        int cx = x * cellsX / w, cy = y * cellsY / h;
        return (cx + cy) % 2 == 0 ? a : b;
    });
    t->Wrap = TextureWrap::Repeat;
    return t;
}

std::shared_ptr<Texture> TextureMaker::RadialGradient(int size, const Color& inner, const Color& outer,
                                                      float falloff) {
    auto t = Painted("RadialGradient", size, size, [&](int x, int y, int w, int) {
        float half = float(w) * 0.5f;
        float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
        float d = math::Clamp01(std::sqrt(dx * dx + dy * dy));
        return Color::Lerp(inner, outer, std::pow(d, std::max(1e-3f, falloff)));
    });
    t->Wrap = TextureWrap::Clamp;
    return t;
}

} // namespace engine
