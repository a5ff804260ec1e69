/*
 * Keeps the material slots and, beside them, a flag for each slot telling whether its material is
 * this renderer's own copy. The two lists must stay the same length, so code that resizes one
 * resizes the other.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    m_materials = std::move(materials);
    m_own.assign(m_materials.size(), false);
}

Renderer::MaterialPtr Renderer::SharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    return m_materials[static_cast<size_t>(index)];
}

void Renderer::SetSharedMaterial(const MaterialPtr& material, int index) {
    if (index < 0) return;
    auto i = static_cast<size_t>(index);
    if (i >= m_materials.size()) {
        // Slots skipped over while growing stay null.
        m_materials.resize(i + 1);
        m_own.resize(i + 1, false);
    }
    m_materials[i] = material;
    // Left set, this flag would make GetMaterial hand out the shared material itself for editing.
    m_own[i] = false;
}

Renderer::MaterialPtr Renderer::GetMaterial(int index) {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    auto i = static_cast<size_t>(index);
    if (m_materials[i] && !m_own[i]) {
        // The copy replaces the shared one in the slot, so later calls return the same copy.
        m_materials[i] = m_materials[i]->Clone();
        m_own[i] = true;
    }
    return m_materials[i];
}

const std::vector<Renderer::MaterialPtr>& Renderer::Materials() {
    for (int i = 0; i < MaterialCount(); ++i)
        GetMaterial(i);
    return m_materials;
}

bool Renderer::HasOwnMaterial(int index) const {
    return index >= 0 && index < MaterialCount() && m_own[static_cast<size_t>(index)];
}

} // namespace engine
