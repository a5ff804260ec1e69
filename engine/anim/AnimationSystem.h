#pragma once
// Advances every active Animator and legacy Animation once a frame, after the routines and
// tweens and before LateUpdate, in creation order, by scaled time (or unscaled for animators
// set so).

#include "engine/core/Object.h"
#include "engine/core/System.h"

#include <vector>

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public System {
public:
    void AfterRoutines(Scene& scene) override;

private:
    // Event handlers may create or destroy players while they are walked: walk a snapshot.
    std::vector<Ref<Animator>> m_animators;
    std::vector<Ref<Animation>> m_animations;
};

} // namespace engine
