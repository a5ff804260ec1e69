#include "platform/gl/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace bp::platform::gl {

bool IsSoftwareRenderer(std::string_view name) {
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (name.find(software) != std::string_view::npos) return true;
    return false;
}

float RenderScaleFor(int width, int height, bool software, float pixelRatio) {
    const float pixels = float(std::max(1, width)) * float(std::max(1, height));
    float scale = pixelRatio > kMostScenePixelRatio ? kMostScenePixelRatio / pixelRatio : 1.f;
    if (software && pixels * scale * scale > kSoftwarePixels) scale = std::sqrt(kSoftwarePixels / pixels);
    return std::min(scale, 1.f);
}

int ScaledSize(int size, float scale) {
    return std::max(1, int(std::lround(float(size) * scale)));
}

} // namespace bp::platform::gl
