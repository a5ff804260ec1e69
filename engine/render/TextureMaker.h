#pragma once
// Procedural textures for code-made art: flat colours, stripes (belts, hazard edges), checkers
// (floors) and radial gradients (glows, soft shadows).

#include "engine/render/Texture.h"

#include <memory>

namespace engine {

class TextureMaker {
public:
    enum class StripeDirection {
        Vertical,   // stripes run up the texture; colours change along x
        Horizontal, // colours change along y
        Diagonal,   // colours change along x + y
    };

    static std::shared_ptr<Texture> Solid(int width, int height, const Color& color);
    // `pairs` pairs of an a stripe and a b stripe across the texture; with whole pairs the
    // pattern tiles seamlessly under Repeat.
    static std::shared_ptr<Texture> Stripes(int width, int height, const Color& a, const Color& b, int pairs,
                                            StripeDirection direction = StripeDirection::Vertical);
    // cellsX × cellsY cells, a in the bottom-left one.
    static std::shared_ptr<Texture> Checker(int width, int height, const Color& a, const Color& b, int cellsX,
                                            int cellsY);
    // `inner` at the centre to `outer` at the inscribed circle's edge and beyond; `falloff`
    // shapes the blend (1 linear, 2 quadratic, ...). Clamped, so its edge does not wrap.
    static std::shared_ptr<Texture> RadialGradient(int size, const Color& inner, const Color& outer,
                                                   float falloff = 1.f);
};

} // namespace engine
