#pragma once
// Gravity of its own for a body: switches the engine's gravity off for it and pulls it down by
// globalGravity × gravityScale at every physics step, whatever its mass.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace bp {

class CustomGravity : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> Rigidbody;
    float gravityScale = 1;
    float globalGravity = -9.81f;

protected:
    void Start() override {
        if (Rigidbody) Rigidbody->UseGravity = false;
    }
    void FixedUpdate() override {
        if (Rigidbody)
            Rigidbody->AddForce({0, globalGravity * gravityScale, 0}, engine::ForceMode::Acceleration);
    }
};

} // namespace bp
