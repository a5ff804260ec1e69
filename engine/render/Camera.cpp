/*
 * Chooses which cameras are used and maps points between world and screen. Going to the screen
 * uses the view and projection matrices; coming back rebuilds the point from the field of view or
 * orthographic size and the camera's transform. Both directions share PixelRect and Aspect, so a
 * change to the projection must be made on both paths.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"

#include <algorithm>

namespace engine {

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : All()) {
        if (!c->IsActiveAndEnabled()) continue;
        // A marked camera wins at once, even after an unmarked one was remembered as the fallback.
        if (c->IsMain) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::DrawOrder(const Scene* scene) {
    std::vector<Camera*> out;
    for (Camera* c : All(scene))
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep their listed order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    return out;
}

Rect Camera::PixelRect() const {
    const DeviceInfo& info = Device::Info();
    float w = static_cast<float>(info.ScreenWidth), h = static_cast<float>(info.ScreenHeight);
    return {Viewport.x * w, Viewport.y * h, Viewport.width * w, Viewport.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // The fallback of 1 avoids dividing by a zero height, as with an empty viewport.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::ViewMatrix() const {
    // Camera space looks down −z while the camera's transform looks down +z: mirror z. Scale of
    // the camera's object is ignored, so a scaled parent cannot distort the view.
    const Transform* t = GetTransform();
    // TRS maps camera space to the world, so its inverse is the view: a point 5 units ahead gets z
    // = -5.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), {1, 1, -1}).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (Orthographic) {
        float h = OrthographicSize, w = OrthographicSize * aspect;
        return Matrix4x4::Orthographic(-w, w, -h, h, NearClipPlane, FarClipPlane);
    }
    return Matrix4x4::Perspective(FieldOfView, aspect, NearClipPlane, FarClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    // Through the same matrices the renderer uses, so what is picked is what is drawn.
    Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
    Vector4 clip = ProjectionMatrix() * Vector4{view.x, view.y, view.z, 1};
    float w = clip.w;
    // A point level with a perspective camera has w near 0. Clamping keeps the sign and avoids
    // dividing by zero.
    if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
    Rect r = PixelRect();
    return {r.x + (clip.x / w * 0.5f + 0.5f) * r.width, r.y + (clip.y / w * 0.5f + 0.5f) * r.height, -view.z};
}

Vector3 Camera::CameraSpacePoint(Vector2 ndc, float distance) const {
    float aspect = Aspect();
    Vector3 local;
    if (Orthographic) {
        local = {ndc.x * OrthographicSize * aspect, ndc.y * OrthographicSize, distance};
    } else {
        // Half the view height at distance 1. With 60 degrees it is about 0.577, so at distance 10
        // the top edge lies 5.77 above the axis.
        float tanHalf = std::tan(FieldOfView * math::Deg2Rad * 0.5f);
        local = {ndc.x * distance * tanHalf * aspect, ndc.y * distance * tanHalf, distance};
    }
    const Transform* t = GetTransform();
    // Leaves out the object's scale, as ViewMatrix does, so both directions agree.
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Rect r = PixelRect();
    // Maps the viewport's pixels to -1..1: in a 720 pixel wide viewport starting at 0, x = 540
    // gives 0.5.
    Vector2 ndc{(screen.x - r.x) / r.width * 2.f - 1.f, (screen.y - r.y) / r.height * 2.f - 1.f};
    return CameraSpacePoint(ndc, screen.z);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, NearClipPlane});
    // Orthographic rays are all parallel; only their origins differ.
    if (Orthographic) return {origin, GetTransform()->Forward().Normalized()};
    // Direction from a point at distance 1, so a near plane of 0 still gives a direction.
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1.f});
    return {origin, (far - GetTransform()->Position()).Normalized()};
}

} // namespace engine
