/*
 * Paints small pictures pixel by pixel from their coordinates and returns each as a new, named
 * texture. Loops use the texture's own Width and Height, not the arguments, because the
 * constructor raises sizes below 1.
 */
#include "engine/render/TextureMaker.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Texture> TextureMaker::Solid(int width, int height, const Color& color) {
    auto t = std::make_shared<Texture>(width, height, color);
    t->Name = "Solid";
    return t;
}

std::shared_ptr<Texture> TextureMaker::Stripes(int width, int height, const Color& a, const Color& b,
                                               int pairs, StripeDirection direction) {
    auto t = std::make_shared<Texture>(width, height);
    t->Name = "Stripes";
    pairs = std::max(1, pairs);
    // Filled aside and handed over whole, so the version rises once and not for every pixel.
    std::vector<uint8_t> px(static_cast<size_t>(t->Width()) * static_cast<size_t>(t->Height()) * 4);
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) {
            // Pixel centres, so each stripe covers the same number of pixels.
            float u = (float(x) + 0.5f) / float(t->Width()), v = (float(y) + 0.5f) / float(t->Height());
            float s = direction == StripeDirection::Vertical
                          ? u
                          : (direction == StripeDirection::Horizontal ? v : u + v);
            // Even bands get a, odd ones b. With 2 pairs over 8 pixels, x = 2 gives u = 0.3125,
            // times 4 is 1.25, so band 1 and colour b. Diagonally s runs up to 2, so the
            // corner-to-corner count doubles.
            const Color& c = static_cast<long>(std::floor(s * float(pairs) * 2.f)) % 2 == 0 ? a : b;
            uint8_t* p =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(t->Width()) + static_cast<size_t>(x)) * 4];
            p[0] = Texture::ToByte(c.r);
            p[1] = Texture::ToByte(c.g);
            p[2] = Texture::ToByte(c.b);
            p[3] = Texture::ToByte(c.a);
        }
    t->SetPixels(std::move(px));
    return t;
}

std::shared_ptr<Texture> TextureMaker::Checker(int width, int height, const Color& a, const Color& b,
                                               int cellsX, int cellsY) {
    auto t = std::make_shared<Texture>(width, height);
    t->Name = "Checker";
    cellsX = std::max(1, cellsX);
    cellsY = std::max(1, cellsY);
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) {
            // Multiplying before the integer division spreads uneven sizes: 3 cells over 8 pixels
            // come out 3, 3 and 2 wide.
            int cx = x * cellsX / t->Width(), cy = y * cellsY / t->Height();
            t->SetPixel(x, y, (cx + cy) % 2 == 0 ? a : b);
        }
    t->Wrap = TextureWrap::Repeat;
    return t;
}

std::shared_ptr<Texture> TextureMaker::RadialGradient(int size, const Color& inner, const Color& outer,
                                                      float falloff) {
    auto t = std::make_shared<Texture>(size, size);
    t->Name = "RadialGradient";
    t->Wrap = TextureWrap::Clamp;
    float half = float(t->Width()) * 0.5f;
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) {
            float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            // Corners lie further out than 1 and are clamped to the outer colour.
            float d = math::Clamp01(std::sqrt(dx * dx + dy * dy));
            // Halfway out, a falloff of 2 blends 0.25 of the way to outer. The lower bound keeps
            // the exponent positive, so the centre stays nearest to inner.
            t->SetPixel(x, y, Color::Lerp(inner, outer, std::pow(d, std::max(1e-3f, falloff))));
        }
    return t;
}

} // namespace engine
