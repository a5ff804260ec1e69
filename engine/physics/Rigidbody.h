#pragma once
// A 3D rigid body: mass and velocity, moved by gravity and forces at each fixed step (simple
// Euler integration; no collisions). Forces added between steps act on the next step.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

enum class ForceMode {
    Force,         // mass-dependent, over the step
    Acceleration,  // mass-independent, over the step
    Impulse,       // mass-dependent, at once
    VelocityChange // mass-independent, at once
};

class Rigidbody : public Component, public Listed<Rigidbody> {
public:
    float Mass = 1;
    Vector3 Velocity;
    float Drag = 0; // linear damping per second
    bool UseGravity = true;
    bool IsKinematic = false; // moved only by its transform; forces are dropped

    Vector3 Position() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A push away from centre, falling off linearly to nothing at radius (no limit and no
    // falloff when radius ≤ 0). A non-zero upwardsModifier lowers the apparent centre by that
    // much, so the push also lifts.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // One fixed step (the physics system calls it).
    void Step(float dt, const Vector3& gravity);

private:
    Vector3 m_acceleration;   // from Force and Acceleration, for the next step
    Vector3 m_velocityChange; // from Impulse and VelocityChange, for the next step
};

} // namespace engine
