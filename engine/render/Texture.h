#pragma once
// A picture in memory as the renderer samples it: RGBA8 pixels (row 0 at the bottom), how it
// wraps and filters, and a version the GPU backend compares to know when to upload again.

#include "engine/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture {
public:
    std::string Name;
    // Sampler settings: read by the renderer at every draw, so changing them needs no upload.
    TextureWrap Wrap = TextureWrap::Repeat;
    TextureFilter Filter = TextureFilter::Bilinear;
    bool Mipmaps = true;

    // A texture of width × height pixels (at least 1 × 1), all of one colour.
    Texture(int width, int height, const Color& fill = Color::Clear());

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Four bytes a pixel, rows from the bottom.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

    // Outside the picture: GetPixel answers clear, SetPixel does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    // Replaces every pixel; throws std::invalid_argument unless it holds width × height × 4 bytes.
    void SetPixels(std::vector<uint8_t> rgba);

    uint64_t Version() const { return m_version; }

    static uint8_t ToByte(float channel);

private:
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
    uint64_t m_version = 1;
};

} // namespace engine
