/*
 * The planar counterpart of the 3D body: AddForce gathers pushes already divided by mass, and Step
 * spends them on velocity and then position.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMinMass = 1e-7f;
} // namespace

Vector2 Rigidbody2D::Position() const {
    Vector3 p = GetTransform()->Position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 position) {
    Vector3 p = GetTransform()->Position();
    // Writes back the z just read, so moving in the plane keeps the object's depth.
    GetTransform()->SetPosition({position.x, position.y, p.z});
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    Vector2 perMass = force / std::max(Mass, kMinMass);
    if (mode == ForceMode2D::Force)
        m_acceleration += perMass;
    else
        m_velocityChange += perMass;
}

void Rigidbody2D::Step(float dt, Vector2 gravity) {
    Vector2 acceleration = m_acceleration, velocityChange = m_velocityChange;
    m_acceleration = {};
    m_velocityChange = {};
    if (IsKinematic) return;
    // A scale of 0 makes the body float and a negative one makes it rise.
    acceleration += gravity * GravityScale;
    Velocity += acceleration * dt + velocityChange;
    // Dividing by 1 + Drag * dt slows the body without reversing it, however large the drag: drag
    // 1 at 0.02 s keeps about 0.98.
    if (Drag > 0) Velocity = Velocity * (1.f / (1.f + Drag * dt));
    SetPosition(Position() + Velocity * dt);
}

} // namespace engine
