/*
 * Keeps one shared table of layer names and turns names into layer indices and masks; an index
 * outside the table is ignored on writing and reads back as an empty name.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
} // namespace

void LayerMask::SetLayerName(int layer, std::string name) {
    if (Valid(layer)) Names()[static_cast<size_t>(layer)] = std::move(name);
}

std::string LayerMask::LayerToName(int layer) {
    return Valid(layer) ? Names()[static_cast<size_t>(layer)] : std::string{};
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < LayerCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view n : names)
        mask = mask.With(NameToLayer(n));
    return mask;
}

} // namespace engine
