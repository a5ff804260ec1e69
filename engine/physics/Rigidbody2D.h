#pragma once
// A 2D rigid body in the x/y plane: mass, velocity and a gravity scale, moved at each fixed
// step like the 3D body (simple Euler; no collisions). The object's z is left alone.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

enum class ForceMode2D {
    Force,  // over the next step
    Impulse // at once
};

class Rigidbody2D : public Component, public Listed<Rigidbody2D> {
public:
    float Mass = 1;
    Vector2 Velocity;
    float GravityScale = 1;
    float Drag = 0;
    bool IsKinematic = false;

    Vector2 Position() const;
    void SetPosition(Vector2 position);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    void Step(float dt, Vector2 gravity);

private:
    Vector2 m_acceleration;
    Vector2 m_velocityChange;
};

} // namespace engine
