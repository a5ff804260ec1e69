/*
 * Answers ray casts by testing the box colliders one by one, and holds the gravity settings. Each
 * cast first makes the ray's direction unit length, then filters the colliders by state and layer,
 * and lets the box do the geometry. The settings are one shared object that the physics system
 * reads at every fixed step.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace engine {

namespace {
struct Settings {
    Vector3 gravity = Physics::DefaultGravity;
    Vector2 gravity2D = Physics::DefaultGravity2D;
};
Settings& State() {
    static Settings s;
    return s;
}

bool Candidate(const BoxCollider* c, int layerMask) {
    // Contains rejects layers outside 0..31, so an object with such a layer is not hit even with
    // AllLayers.
    return c->IsActiveAndEnabled() && LayerMask(layerMask).Contains(c->GetGameObject()->Layer);
}

// A unit direction is what makes the boxes' ray parameters distances. A zero direction cannot be
// made unit, so the casts report no hit for it.
bool Normalise(const Ray& in, Ray& out) {
    out = {in.origin, in.direction.Normalized()};
    return out.direction.SqrMagnitude() > 0;
}
} // namespace

bool Physics::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, int layerMask) {
    Ray ray;
    if (!Normalise(rayIn, ray)) return false;
    bool found = false;
    RaycastHit h;
    for (const BoxCollider* c : BoxCollider::All()) {
        if (!Candidate(c, layerMask)) continue;
        // The strict comparison keeps the earlier collider on a tie. Candidates go through h, so
        // the caller's hit stays unchanged when nothing is found.
        if (c->Raycast(ray, maxDistance, h) && (!found || h.Distance < hit.Distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    if (Raycast(ray, hit, maxDistance, layerMask)) return hit;
    return std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& rayIn, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Ray ray;
    if (!Normalise(rayIn, ray)) return hits;
    RaycastHit h;
    for (const BoxCollider* c : BoxCollider::All())
        if (Candidate(c, layerMask) && c->Raycast(ray, maxDistance, h)) hits.push_back(h);
    // Stable, so hits at equal distances stay in collider order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

Vector3 Physics::Gravity() {
    return State().gravity;
}
void Physics::SetGravity(const Vector3& gravity) {
    State().gravity = gravity;
}
Vector2 Physics::Gravity2D() {
    return State().gravity2D;
}
void Physics::SetGravity2D(Vector2 gravity) {
    State().gravity2D = gravity;
}
void Physics::ResetSettings() {
    State() = Settings{};
}

} // namespace engine
