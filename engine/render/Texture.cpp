/*
 * Stores and edits the pixels as bytes, converting from float colours on the way in and back on
 * the way out. Each edit that takes effect raises the version.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

uint8_t Texture::ToByte(float channel) {
    // Clamps first, so out-of-range channels cannot wrap around as bytes; 0.5 becomes 127.5 and
    // rounds to 128.
    return static_cast<uint8_t>(std::lround(math::Clamp01(channel) * 255.f));
}

Texture::Texture(int width, int height, const Color& fill)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4) {
    Fill(fill);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    // Four bytes a pixel, row after row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const uint8_t* p =
        &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    return {float(p[0]) / 255.f, float(p[1]) / 255.f, float(p[2]) / 255.f, float(p[3]) / 255.f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p =
        &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++m_version;
}

void Texture::Fill(const Color& c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        std::copy(px, px + 4, m_pixels.begin() + static_cast<long>(i));
    ++m_version;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    // Checked before anything changes, so a throw leaves the old pixels and version in place.
    if (rgba.size() != m_pixels.size())
        throw std::invalid_argument("texture '" + Name + "': " + std::to_string(rgba.size()) +
                                    " bytes given for " + std::to_string(m_width) + " x " +
                                    std::to_string(m_height) + " pixels");
    m_pixels = std::move(rgba);
    ++m_version;
}

} // namespace engine
