#pragma once
// Pictures the program wrote, read back for tests: colours at screen points (origin bottom-left,
// as the game's screen coordinates), the nearest of a set of named colours, ink counts.

#include "engine/math/Vector.h"

#include <cmath>
#include <stb_image.h>
#include <string>
#include <vector>

namespace bp::testing {

using engine::Color;

struct Picture {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb; // rows from the top
    bool Load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &Width, &Height, &channels, 3);
        if (!data) return false;
        Rgb.assign(data, data + size_t(Width) * Height * 3);
        stbi_image_free(data);
        return true;
    }
    // The mean colour of a small square around a point in screen pixels (origin bottom-left).
    Color At(float sx, float sy, int radius = 3) const {
        float r = 0, g = 0, b = 0;
        int n = 0;
        int cx = int(std::lround(sx)), cy = Height - 1 - int(std::lround(sy));
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                const unsigned char* p = &Rgb[(size_t(y) * Width + x) * 3];
                r += float(p[0]), g += float(p[1]), b += float(p[2]);
                ++n;
            }
        const float scale = n ? 1.f / (float(n) * 255.f) : 0.f;
        return n ? Color(r * scale, g * scale, b * scale) : Color::Black();
    }
};

inline float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct Swatch {
    const char* Name;
    Color Value;
};

// The name of the swatch nearest to a colour.
inline std::string Nearest(const Color& c, const std::vector<Swatch>& swatches) {
    const Swatch* best = &swatches.front();
    for (const Swatch& s : swatches)
        if (Distance(c, s.Value) < Distance(c, best->Value)) best = &s;
    return best->Name;
}

inline std::string ToString(const Color& c) {
    return std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," +
           std::to_string(int(c.b * 255));
}

} // namespace bp::testing
