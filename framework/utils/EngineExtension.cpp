/*
 * Adjusts engine objects in place through the pointers it is given, keeping no state of its own.
 * Apart from Rotate, the functions change their target directly, and the pointers themselves must
 * not be null. Missing clips, animation states, images and particle systems are passed over
 * quietly. Tree walks differ in depth: playing and stopping particles reach direct children, while
 * scaling and tinting cover the whole tree.
 */
#include "framework/utils/EngineExtension.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/utils/CUtils.h"
#include "framework/utils/TransformExtension.h"

#include <cmath>

namespace bp {

using engine::Vector2;
using engine::Vector3;

// The angle is turned into radians first; (1, 0) rotated by 90 degrees gives (0, 1), up to
// rounding.
engine::Vector2 EngineExtension::Rotate(const engine::Vector2& v, float degrees) {
    float theta = degrees * (3.14159265358979f / 180.f);
    float c = std::cos(theta), s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void EngineExtension::SetWidth(engine::SpriteRenderer* sprite, float w) {
    sprite->Size = {w, sprite->Size.y};
}

void EngineExtension::MoveToNormalizedTime(engine::Animation* anim, float t) {
    if (!anim->Clip()) return;
    engine::AnimationState* state = anim->GetState(anim->Clip()->Name);
    if (!state) return;
    // The order matters: the time is set first, Play makes the state active so that Sample can
    // apply its pose at once, and Stop then keeps the clip from running on.
    state->SetNormalizedTime(t);
    anim->Play();
    anim->Sample();
    anim->Stop();
}

void EngineExtension::PlayFromStart(engine::Animation* anim) {
    if (!anim->Clip()) return;
    const std::string name = anim->Clip()->Name;
    engine::AnimationState* state = anim->GetState(name);
    if (!state) return;
    // Switching the component off and on returns the object to its default state first.
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    anim->Stop();
    // Rewinds after Stop and before Play, so the clip starts at its first frame even if it was
    // halfway through.
    state->SetNormalizedTime(0);
    anim->Play(name);
}

// A particle system on t itself is not started, only those on its direct children.
void EngineExtension::PlayParticle(engine::Transform* t) {
    for (engine::Transform* child : t->Children())
        if (auto* particles = child->GetGameObject()->GetComponent<engine::ParticleSystem>())
            particles->Play();
}

void EngineExtension::StopParticle(engine::Transform* t) {
    for (engine::Transform* child : t->Children())
        if (auto* particles = child->GetGameObject()->GetComponent<engine::ParticleSystem>())
            particles->Stop();
}

// Scales add up down the tree: with scale 2, a particle object under another particle object has
// both local scales doubled, so it appears four times as large.
void EngineExtension::ScaleParticle(engine::Transform* t, float scale) {
    if (t->GetGameObject()->GetComponent<engine::ParticleSystem>()) t->SetLocalScale(t->LocalScale() * scale);
    for (engine::Transform* child : t->Children())
        ScaleParticle(child, scale);
}

// The alpha is read once before the walk, so every node gets the same value. A node with both an
// image and a label has only its image changed. Without an image on the button nothing is touched.
void EngineExtension::SetInteractableColor(engine::Button* button) {
    auto* buttonImage = button->GetComponent<engine::Image>();
    if (!buttonImage) return;
    const float alpha = buttonImage->GetColor().a;
    for (engine::Transform* node : TransformExtension::GetAllChildren(button->GetTransform())) {
        engine::GameObject* obj = node->GetGameObject();
        if (auto* image = obj->GetComponent<engine::Image>())
            CUtils::SetOpacity(image, alpha);
        else if (auto* label = obj->GetComponent<engine::Label>())
            label->SetAlpha(alpha);
    }
}

void EngineExtension::AddExplosionForce1(engine::Rigidbody2D* rb, float explosionForce,
                                         Vector2 explosionPosition, float /*explosionRadius*/,
                                         float upwardsModifier, engine::ForceMode2D mode) {
    Vector2 d = rb->Position() - explosionPosition;
    // Distance is taken before the upwards modifier bends the direction, so the modifier does not
    // weaken the push. With offset (0.6, 0), modifier 0.8 and force 10, the direction is (0.6,
    // 0.8), the strength 4 and the push (2.4, 3.2).
    const float dist = d.Magnitude();
    if (upwardsModifier != 0) d.y += upwardsModifier;
    // A body on the centre with no upwards modifier has no direction to go: no push rather than NaN.
    const float length = upwardsModifier == 0 ? dist : d.Magnitude();
    const Vector2 dir = length > 0 ? d / length : Vector2{};
    const float strength = engine::math::Lerp(0, explosionForce, 1 - dist);
    rb->AddForce(dir * strength, mode);
}

void EngineExtension::AddExplosionForce(engine::Rigidbody2D* body, float explosionForce,
                                        const Vector3& explosionPosition, float explosionRadius,
                                        float upliftModifier) {
    // The offset keeps its z part, which weakens the push although only x and y are applied. For
    // offset (3, 0, 4), radius 10 and force 20, the distance is 5, the falloff 0.5 and the push
    // (6, 0).
    const Vector3 d = body->GetTransform()->Position() - explosionPosition;
    // Dividing by a zero radius would feed infinities into the body; read it as the engine's
    // explosions do, as no falloff.
    const float falloff = explosionRadius > 0 ? 1 - d.Magnitude() / explosionRadius : 1;
    const Vector3 push = d.Normalized() * (explosionForce * falloff);
    body->AddForce({push.x, push.y});
    if (upliftModifier != 0) {
        const float lift = explosionRadius > 0 ? 1 - upliftModifier / explosionRadius : 1;
        body->AddForce({0, explosionForce * lift});
    }
}

void EngineExtension::AddExplosionForce(engine::Rigidbody* rig, const Vector3& pos,
                                        const ExplosionForce& ef) {
    rig->AddExplosionForce(ef.explosionForce, pos, ef.explosionRadius, ef.upwardsModifier,
                           engine::ForceMode::Force);
}

} // namespace bp
