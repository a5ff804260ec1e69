/*
 * Finds where a ray enters a box that its object's transform places in the world. Raycast carries
 * the ray into local space, where the box is axis-aligned, clips it against the three pairs of
 * faces, then turns the face it entered by into a world normal. WorldBox gives the shape as axes
 * and half-sizes instead. Both read the transform afresh at each call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <limits>

namespace engine {

BoxCollider::OrientedBox BoxCollider::WorldBox() const {
    const Transform* t = GetTransform();
    Quaternion rot = t->Rotation();
    // A mirrored scale makes a component negative, hence the fabs below: size 2 at scale -3 gives
    // a half extent of 3.
    Vector3 scaled = Vector3::Scale(t->LossyScale(), Size);
    OrientedBox box;
    box.Center = t->TransformPoint(Center);
    box.Axes[0] = rot * Vector3::Right();
    box.Axes[1] = rot * Vector3::Up();
    box.Axes[2] = rot * Vector3::Forward();
    box.HalfExtents = {std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f};
    return box;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Matrix4x4& toWorld = GetTransform()->LocalToWorldMatrix();
    Vector3 cx{toWorld.At(0, 0), toWorld.At(1, 0), toWorld.At(2, 0)};
    Vector3 cy{toWorld.At(0, 1), toWorld.At(1, 1), toWorld.At(2, 1)};
    Vector3 cz{toWorld.At(0, 2), toWorld.At(1, 2), toWorld.At(2, 2)};
    // A flattened transform has no inside to hit (and its inverse would be meaningless).
    if (std::fabs(Vector3::Dot(cx, Vector3::Cross(cy, cz))) < 1e-12f) return false;
    Matrix4x4 toLocal = toWorld.Inverse();

    // The local direction is left unnormalised, so the slab parameters stay world distances.
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    Vector3 half{std::fabs(Size.x) * 0.5f, std::fabs(Size.y) * 0.5f, std::fabs(Size.z) * 0.5f};
    Vector3 lo = Center - half, hi = Center + half;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces the ray stays between them or misses, and the division
        // below would blow up.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        // Unit box scaled by 2 in z, ray from z = -5 along +z: local origin -2.5, direction 0.5,
        // so t1 = (-0.5 + 2.5) / 0.5 = 4, the world distance.
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float sign = -1; // entering through the low face: its normal points to −axis
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A start inside or beyond the box gives a negative entry. No failing return has written to
    // hit.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;

    // Normals go to world space by the inverse transpose.
    Vector3 n;
    for (int j = 0; j < 3; ++j)
        n[j] = toLocal.At(enterAxis, j) * enterSign;
    hit.Collider = const_cast<BoxCollider*>(this);
    hit.HitTransform = GetTransform();
    hit.Distance = tEnter;
    hit.Point = ray.GetPoint(tEnter);
    hit.Normal = n.Normalized();
    return true;
}

} // namespace engine
