/*
 * Gathers forces between fixed steps and turns them into motion. AddForce sorts each push into one
 * of two sums, acceleration or immediate velocity change, and Step empties both as it moves the
 * body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMinMass = 1e-7f;
} // namespace

Vector3 Rigidbody::Position() const {
    return GetTransform()->Position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The floor keeps the division finite for a zero or negative mass.
    float inverseMass = 1.f / std::max(Mass, kMinMass);
    switch (mode) {
    case ForceMode::Force:
        m_acceleration += force * inverseMass;
        break;
    case ForceMode::Acceleration:
        m_acceleration += force;
        break;
    case ForceMode::Impulse:
        // Not scaled by the step time: at mass 2 an impulse of 10 adds 5 to the velocity, while a
        // force of 10 over 0.02 s adds 0.1.
        m_velocityChange += force * inverseMass;
        break;
    case ForceMode::VelocityChange:
        m_velocityChange += force;
        break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 offset = Position() - centre;
    float distance = offset.Magnitude();
    if (radius > 0 && distance > radius) return;
    // At distance 4 of radius 10 the push keeps 0.6 of its force. The upward shift comes later and
    // changes only the direction.
    float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
    if (upwardsModifier != 0) offset.y += upwardsModifier;
    AddForce(offset.Normalized() * (force * falloff), mode);
}

void Rigidbody::Step(float dt, const Vector3& gravity) {
    Vector3 acceleration = m_acceleration, velocityChange = m_velocityChange;
    // Cleared before the kinematic check, so forces added meanwhile cannot burst out when the flag
    // is switched off.
    m_acceleration = {};
    m_velocityChange = {};
    if (IsKinematic) return;
    if (UseGravity) acceleration += gravity;
    Velocity += acceleration * dt + velocityChange;
    if (Drag > 0) Velocity *= 1.f / (1.f + Drag * dt);
    GetTransform()->SetPosition(Position() + Velocity * dt);
}

} // namespace engine
