#pragma once
// What a physics ray cast reports about the collider it hit.

#include "engine/math/Vector.h"

namespace engine {

class BoxCollider;
class Transform;

struct RaycastHit {
    // The collider hit and its transform: plain pointers, valid while the object lives (hold a
    // Ref to keep one across frames).
    BoxCollider* Collider = nullptr;
    Transform* HitTransform = nullptr;
    Vector3 Point;
    Vector3 Normal; // unit, pointing out of the face hit
    float Distance = 0;
};

} // namespace engine
