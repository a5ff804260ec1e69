#pragma once
// The shared definition an Animator plays: layers, each with named states (a clip and a speed)
// and a default state. Built in code and shared by every animator of the same kind of object.

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController {
public:
    struct State {
        std::string Name;
        std::shared_ptr<const AnimationClip> Clip; // may be null: the state poses nothing
        float Speed = 1.f;                         // ≥ 0
    };
    struct Layer {
        std::string Name;
        std::vector<State> States;
        int DefaultState = 0; // index into States
    };

    std::string Name;

    explicit AnimatorController(std::string name = {}) : Name(std::move(name)) {}
    static std::shared_ptr<AnimatorController> Create(std::string name = {}) {
        return std::make_shared<AnimatorController>(std::move(name));
    }

    // Returns the new layer's index.
    int AddLayer(std::string name);
    // Adds a state to a layer, creating layers up to it; a layer's first state is its default.
    AnimatorController& AddState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.f);
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.f) {
        return AddState(0, std::move(name), std::move(clip), speed);
    }
    // False when the layer has no such state.
    bool SetDefaultState(int layer, std::string_view name);

    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    const std::vector<Layer>& Layers() const { return m_layers; }
    // -1 when the layer or the state does not exist.
    int FindState(int layer, std::string_view name) const;

private:
    std::vector<Layer> m_layers;
};

} // namespace engine
