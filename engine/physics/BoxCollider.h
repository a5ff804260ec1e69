#pragma once
// A box-shaped collider for ray casts: a centre and a size in the object's local space, carried
// into the world by the object's transform (position, rotation and scale of the whole chain).

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class BoxCollider : public Component, public Listed<BoxCollider> {
public:
    Vector3 Center;
    Vector3 Size{1, 1, 1};

    // Every box collider in creation order, live or not (the ray cast filters).

    // The box in world space. Exact unless a rotated parent is scaled unevenly (then the true
    // shape is skewed; Raycast still follows it exactly).
    struct OrientedBox {
        Vector3 Center;
        Vector3 Axes[3]; // unit
        Vector3 HalfExtents;
    };
    OrientedBox WorldBox() const;

    // The entry point of the ray into this box within maxDistance. A ray that starts inside the
    // box does not hit it, as in the usual engines. Ignores the enabled and layer state.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
};

} // namespace engine
