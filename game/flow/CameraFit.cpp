/*
 * Projects the corners of the floor box into camera space and derives the field of view that fits
 * them into the allowed shares of the screen. Fit chains the two static helpers and writes the
 * result to the camera on the same object, doing nothing if there is none.
 */
#include "game/flow/CameraFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace bp {

// Dividing by the distance ahead turns an offset into a tangent: a corner 3 to the side and 10
// ahead gives 0.3. If every corner is skipped, the extent stays zero and the field of view becomes
// 60.
engine::Vector2 CameraFit::FloorExtent(const engine::Camera& camera, engine::Vector3 lo, engine::Vector3 hi) {
    const engine::Transform* t = camera.GetTransform();
    engine::Vector2 extent{0, 0};
    for (float x : {lo.x, hi.x})
        for (float y : {lo.y, hi.y})
            for (float z : {lo.z, hi.z}) {
                // Camera space with +z straight ahead; a corner behind the camera cannot be fitted.
                const engine::Vector3 local = t->InverseTransformPoint({x, y, z});
                if (local.z <= 1e-3f) continue;
                extent.x = std::max(extent.x, std::fabs(local.x / local.z));
                extent.y = std::max(extent.y, std::fabs(local.y / local.z));
            }
    return extent;
}

float CameraFit::FittingFieldOfView(engine::Vector2 extent, float aspect, float widthShare,
                                    float heightShare) {
    if (aspect <= 0 || widthShare <= 0 || heightShare <= 0) return 60.f;
    // Dividing by aspect turns the sideways tangent into a vertical one, so both can be compared.
    // With extents of 0.3, shares 0.83 and 0.6 and aspect 0.5, width needs 0.72 and height 0.5;
    // width wins, giving about 72 degrees.
    const float tanHalf = std::max(extent.x / widthShare / aspect, extent.y / heightShare);
    return tanHalf > 0 ? 2.f * std::atan(tanHalf) * engine::math::Rad2Deg : 60.f;
}

void CameraFit::Fit() {
    auto* camera = GetGameObject()->GetComponent<engine::Camera>();
    if (!camera) return;
    const float fov = FittingFieldOfView(FloorExtent(*camera, FloorMin, FloorMax), camera->Aspect(),
                                         WidthShare, HeightShare);
    // Far past any real screen shape a view this wide or narrow would only distort.
    camera->FieldOfView = std::clamp(fov, 10.f, 120.f);
}

} // namespace bp
