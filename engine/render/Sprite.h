#pragma once
// A sprite: a named rectangle of a texture, as images and sprite renderers draw it. Kept to the
// fields both need; textures themselves belong to the renderer.

#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

struct Sprite {
    std::string Name;
    std::shared_ptr<const Texture> SourceTexture; // null: drawn as a flat colour
    Rect TextureRect;                             // in texture pixels
    Vector2 Pivot{0.5f, 0.5f};                    // fractions of the rectangle
    float PixelsPerUnit = 100.f;

    // Size in world units, as a sprite renderer draws it.
    Vector2 WorldSize() const {
        return {TextureRect.width / PixelsPerUnit, TextureRect.height / PixelsPerUnit};
    }
    float Aspect() const { return TextureRect.height > 0 ? TextureRect.width / TextureRect.height : 1.f; }
};

} // namespace engine
