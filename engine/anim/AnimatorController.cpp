/*
 * Builds the layers and states that animators play and finds states by name, in the order they
 * were added, so the first of two equal names wins.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorController::AddLayer(std::string name) {
    m_layers.push_back({std::move(name), {}, 0});
    return LayerCount() - 1;
}

AnimatorController& AnimatorController::AddState(int layer, std::string name,
                                                 std::shared_ptr<const AnimationClip> clip, float speed) {
    if (layer < 0) return *this;
    // Fills gaps: layer 2 on an empty controller adds "Layer 0", "Layer 1" and "Layer 2".
    while (LayerCount() <= layer)
        AddLayer("Layer " + std::to_string(LayerCount()));
    // States are only appended, so the indexes kept in DefaultState and in animators' playheads go
    // on meaning the same state.
    m_layers[static_cast<size_t>(layer)].States.push_back(
        {std::move(name), std::move(clip), speed < 0 ? 0.f : speed});
    return *this;
}

bool AnimatorController::SetDefaultState(int layer, std::string_view name) {
    int index = FindState(layer, name);
    if (index < 0) return false;
    m_layers[static_cast<size_t>(layer)].DefaultState = index;
    return true;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= LayerCount()) return -1;
    const auto& states = m_layers[static_cast<size_t>(layer)].States;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].Name == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
