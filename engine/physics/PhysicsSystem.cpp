#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

PhysicsSystem::PhysicsSystem() {
    Physics::ResetSettings();
}

void PhysicsSystem::FixedStep(Scene& scene) {
    float dt = Time::FixedDeltaTime();
    Vector3 gravity = Physics::Gravity();
    Vector2 gravity2D = Physics::Gravity2D();
    // Stepping runs no game code, so the registries cannot change under the loops.
    for (Rigidbody* body : Rigidbody::All(&scene))
        if (body->IsActiveAndEnabled()) body->Step(dt, gravity);
    for (Rigidbody2D* body : Rigidbody2D::All(&scene))
        if (body->IsActiveAndEnabled()) body->Step(dt, gravity2D);
}

} // namespace engine
