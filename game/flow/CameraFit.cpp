#include "game/flow/CameraFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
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

float CameraFit::TanHalfBetweenBands(float above, float below, engine::Vector2 reach, float screenSide) {
    constexpr float kAir = 10; // pixels between the HUD and the board
    const float half = screenSide / 2;
    if (half <= 0) return 0;
    // A band that leaves less than a tenth of the half-screen cannot be kept clear of: the board
    // then takes what the other rules give it.
    const float up = std::max((half - reach.x - kAir) / half, 0.1f);
    const float down = std::max((half - reach.y - kAir) / half, 0.1f);
    return std::max(above / up, below / down);
}

void CameraFit::Fit() {
    auto* camera = GetGameObject()->GetComponent<engine::Camera>();
    if (!camera) return;
    const HudInsets hud = HudReach ? HudReach() : HudInsets{};
    const bool hudBeside = hud.Left > 0 || hud.Right > 0;
    float fov = FittingFieldOfView(FloorExtent(*camera, FloorMin, FloorMax), camera->Aspect(), WidthShare,
                                   hudBeside ? BesideHudHeightShare : HeightShare);
    if (HudReach) {
        // The board's box as seen from the view's middle each way (camera space: x right, y up),
        // from the slab's underside to the pieces' tops.
        const engine::Transform* t = camera->GetTransform();
        float above = 0, below = 0, left = 0, right = 0;
        for (float x : {FloorMin.x, FloorMax.x})
            for (float y : {BoardBottomY, BoardTopY})
                for (float z : {FloorMin.z, FloorMax.z}) {
                    const engine::Vector3 local = t->InverseTransformPoint({x, y, z});
                    if (local.z <= 1e-3f) continue;
                    above = std::max(above, local.y / local.z);
                    below = std::max(below, -local.y / local.z);
                    right = std::max(right, local.x / local.z);
                    left = std::max(left, -local.x / local.z);
                }
        const engine::DeviceInfo& screen = engine::Device::Info();
        float tanHalf = TanHalfBetweenBands(above, below, {hud.Top, hud.Bottom}, float(screen.ScreenHeight));
        if (hudBeside && camera->Aspect() > 0)
            tanHalf = std::max(
                tanHalf, TanHalfBetweenBands(left, right, {hud.Left, hud.Right}, float(screen.ScreenWidth)) /
                             camera->Aspect());
        fov = std::max(fov, 2.f * std::atan(tanHalf) * engine::math::Rad2Deg);
    }
    // Far past any real screen shape a view this wide or narrow would only distort.
    camera->FieldOfView = std::clamp(fov, 10.f, 120.f);
}

} // namespace bp
