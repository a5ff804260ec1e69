#include "engine/render/Texture.h"

#include "engine/core/Log.h"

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
    : m_width(std::max(1, width)), m_height(std::max(1, height)) {
    Fill(fill);
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height,
                                           std::function<std::vector<uint8_t>()> make) {
    auto texture = std::make_shared<Texture>(1, 1);
    texture->m_width = std::max(1, width);
    texture->m_height = std::max(1, height);
    texture->m_pixels.Defer(
        [w = texture->m_width, h = texture->m_height, bytes = texture->ByteCount(), make = std::move(make)] {
            std::vector<uint8_t> rgba = make();
            if (rgba.size() == bytes) return rgba;
            Log::Error("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels was drawn as " + std::to_string(rgba.size()) + " bytes: left clear");
            return std::vector<uint8_t>(bytes, 0);
        });
    return texture;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    const uint8_t* p =
        &Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    return {float(p[0]) / 255.f, float(p[1]) / 255.f, float(p[2]) / 255.f, float(p[3]) / 255.f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p =
        &m_pixels
             .Edit()[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++m_version;
}

void Texture::Fill(const Color& c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    std::vector<uint8_t> pixels(ByteCount());
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(px, px + 4, pixels.begin() + static_cast<long>(i));
    m_pixels.Set(std::move(pixels)); // every pixel is given: a deferred picture is never drawn
    ++m_version;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != ByteCount())
        throw std::invalid_argument("texture '" + Name + "': " + std::to_string(rgba.size()) +
                                    " bytes given for " + std::to_string(m_width) + " x " +
                                    std::to_string(m_height) + " pixels");
    m_pixels.Set(std::move(rgba));
    ++m_version;
}

} // namespace engine
