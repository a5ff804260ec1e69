/*
 * Works out a material's effective queue and makes separately editable copies of it.
 */
#include "engine/render/Material.h"

namespace engine {

int Material::RenderQueue() const {
    if (m_renderQueue >= 0) return m_renderQueue;
    return Shader == ShaderKind::Transparent || Shader == ShaderKind::Additive ? kTransparentQueue
                                                                               : kOpaqueQueue;
}

std::shared_ptr<Material> Material::Clone() const {
    // Carries over a queue set by hand, while both materials share one texture.
    auto copy = std::make_shared<Material>(*this);
    copy->Name = Name + " (Instance)";
    return copy;
}

} // namespace engine
