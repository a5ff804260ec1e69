/*
 * Swaps the sprite, refitting Size in Simple mode; a null sprite leaves Size alone.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<const engine::Sprite> sprite) {
    m_sprite = std::move(sprite);
    if (m_sprite && Mode == DrawMode::Simple) Size = m_sprite->WorldSize();
}

} // namespace engine
