#pragma once
// What every renderer has: material slots and a draw order. Materials follow the shared-or-own
// rule: SharedMaterial(s) are the ones handed in, possibly used by many renderers, and editing
// one changes all of them; GetMaterial/Materials first replace a slot's shared material by a copy
// that belongs to this renderer alone (tinting one block does not tint the others).

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Component {
public:
    using MaterialPtr = std::shared_ptr<engine::Material>;

    // Within a sorting layer, higher orders draw later (on top).
    int SortingLayer = 0;
    int SortingOrder = 0;

    int MaterialCount() const { return static_cast<int>(m_materials.size()); }
    // The materials as they are now: shared ones, or this renderer's own where one was made.
    const std::vector<MaterialPtr>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // Null when there is no such slot.
    MaterialPtr SharedMaterial(int index = 0) const;
    // Puts a shared material in a slot (growing the list to reach it).
    void SetSharedMaterial(const MaterialPtr& material, int index = 0);

    // This renderer's own copy of slot `index`, made from the shared one the first time it is
    // asked for; null when the slot is missing or empty.
    MaterialPtr GetMaterial(int index = 0);
    // Own copies of every slot.
    const std::vector<MaterialPtr>& Materials();
    bool HasOwnMaterial(int index) const;

    // Whether the backend should draw it this frame.
    bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    std::vector<MaterialPtr> m_materials;
    std::vector<bool> m_own;
};

} // namespace engine
