#pragma once
// Ray casts against the box colliders of the scene, and the physics settings (gravity).

#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::max();
    static constexpr int AllLayers = ~0;

    // The nearest hit among enabled colliders of active objects whose layer is in the mask, at
    // most maxDistance along the ray. Equal distances go to the collider created first.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = AllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers);

    // Gravity for rigid bodies (3D) and 2D bodies; a new World starts from the defaults.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static Vector2 Gravity2D();
    static void SetGravity2D(Vector2 gravity);
    static void ResetSettings();

    static constexpr Vector3 DefaultGravity{0, -9.81f, 0};
    static constexpr Vector2 DefaultGravity2D{0, -9.81f};
};

} // namespace engine
