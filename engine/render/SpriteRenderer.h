#pragma once
// Draws a sprite in the scene, as a quad on the object's xy plane, tinted by a colour.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

class SpriteRenderer : public Renderer, public Listed<SpriteRenderer> {
public:
    enum class DrawMode {
        Simple, // the picture stretched over Size
        Sliced, // nine-slice: corners kept, edges and centre stretched
        Tiled,  // repeated at the sprite's own size to fill Size
    };

    engine::Color Color = engine::Color::White();
    DrawMode Mode = DrawMode::Simple;
    // The drawing size in world units, centred on the sprite's pivot.
    Vector2 Size{1, 1};
    bool FlipX = false;
    bool FlipY = false;

    const std::shared_ptr<const engine::Sprite>& Sprite() const { return m_sprite; }
    // In Simple mode the drawing size becomes the sprite's own size; Sliced and Tiled keep Size.
    void SetSprite(std::shared_ptr<const engine::Sprite> sprite);

private:
    std::shared_ptr<const engine::Sprite> m_sprite;
};

} // namespace engine
