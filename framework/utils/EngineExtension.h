#pragma once
// Small operations on engine values and components: the (x, z) pair of a position (the board's
// floor-cell key), vector and colour helpers, sprite width, posing and restarting a legacy
// animation, particle children, the button tint, and explosion pushes on rigid bodies.

#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/utils/ExplosionForce.h"

namespace bp {

class EngineExtension {
public:
    static engine::Vector2 XZ(const engine::Vector3& v) { return {v.x, v.z}; }
    static engine::Vector2Int XZ(const engine::Vector3Int& v) { return {v.x, v.z}; }
    static engine::Vector3 UpdateXZ(const engine::Vector3& v, float x, float z) { return {x, v.y, z}; }
    static engine::Vector3 Multiply(const engine::Vector3& a, const engine::Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Counter-clockwise by degrees.
    static engine::Vector2 Rotate(const engine::Vector2& v, float degrees);
    static engine::Color SetAlpha(const engine::Color& c, float a) { return {c.r, c.g, c.b, a}; }

    // The drawing size becomes (w, its current height).
    static void SetWidth(engine::SpriteRenderer* sprite, float w);

    // Poses the object at fraction t of the default clip and leaves the animation stopped.
    static void MoveToNormalizedTime(engine::Animation* anim, float t);
    // Plays the default clip again from its beginning, whatever it was doing.
    static void PlayFromStart(engine::Animation* anim);

    // The particle system of each direct child that has one.
    static void PlayParticle(engine::Transform* t);
    static void StopParticle(engine::Transform* t);
    // Multiplies the local scale of every object in the tree that carries a particle system.
    static void ScaleParticle(engine::Transform* t, float scale);

    // Gives every image and label in the button's tree the alpha of the button's own image.
    static void SetInteractableColor(engine::Button* button);

    // A push away from a point that falls off to nothing one unit away; radius is not used.
    static void AddExplosionForce1(engine::Rigidbody2D* rb, float explosionForce,
                                   engine::Vector2 explosionPosition, float explosionRadius,
                                   float upwardsModifier = 0,
                                   engine::ForceMode2D mode = engine::ForceMode2D::Force);
    // A push in the x/y plane falling off linearly with distance over the radius, plus an
    // upward push when upliftModifier is not 0. A radius <= 0 means no falloff.
    static void AddExplosionForce(engine::Rigidbody2D* body, float explosionForce,
                                  const engine::Vector3& explosionPosition, float explosionRadius,
                                  float upliftModifier = 0);
    // The engine's explosion force with the three values, as a continuous force.
    static void AddExplosionForce(engine::Rigidbody* rig, const engine::Vector3& pos,
                                  const ExplosionForce& ef);
};

} // namespace bp
