#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> all;
    return all;
}
} // namespace

SpriteRenderer::SpriteRenderer() {
    Registry().push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
    std::erase(Registry(), this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return Registry();
}

void SpriteRenderer::SetSprite(std::shared_ptr<const engine::Sprite> sprite) {
    m_sprite = std::move(sprite);
    if (m_sprite && Mode == DrawMode::Simple) Size = m_sprite->WorldSize();
}

} // namespace engine
