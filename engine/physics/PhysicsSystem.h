#pragma once
// Moves the rigid bodies (3D and 2D) at every fixed step, after FixedUpdate has added its forces.

#include "engine/core/System.h"

namespace engine {

class PhysicsSystem : public System {
public:
    PhysicsSystem(); // a new World starts from the default physics settings
    void FixedStep(Scene& scene) override;
};

} // namespace engine
