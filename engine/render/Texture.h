#pragma once
// A picture in memory as the renderer samples it: RGBA8 pixels (row 0 at the bottom), how it
// wraps and filters, and a version the GPU backend compares to know when to upload again. A
// deferred texture draws its pixels when they are first read, so a picture of a screen not yet
// open costs nothing at start.

#include "engine/core/MadeOnce.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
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
    // A texture whose pixels `make` answers (width × height × 4 bytes) the first time any of them
    // is read or changed; a maker that answers another size leaves the picture clear, logged as
    // an error. Main thread only.
    static std::shared_ptr<Texture> Deferred(int width, int height,
                                             std::function<std::vector<uint8_t>()> make);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Four bytes a pixel, rows from the bottom.
    const std::vector<uint8_t>& Pixels() const { return m_pixels.Get(); }
    // False while a deferred texture's pixels are still to be drawn.
    bool Made() const { return m_pixels.Made(); }
    // Draws a deferred texture's pixels now (nothing when they are there).
    void Make() const { m_pixels.Get(); }

    // Outside the picture: GetPixel answers clear, SetPixel does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    // Replaces every pixel; throws std::invalid_argument unless it holds width × height × 4 bytes.
    void SetPixels(std::vector<uint8_t> rgba);

    uint64_t Version() const { return m_version; }

    static uint8_t ToByte(float channel);

private:
    size_t ByteCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4; }

    int m_width, m_height;
    MadeOnce<std::vector<uint8_t>> m_pixels;
    uint64_t m_version = 1;
};

} // namespace engine
