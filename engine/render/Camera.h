#pragma once
// A camera: how the scene is projected onto (part of) the screen, for the renderer and for
// turning screen points into rays and back. Screen points are pixels, origin bottom-left.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace engine {

class Camera : public Component, public Listed<Camera> {
public:
    enum class Clear { SolidColor, DepthOnly, Nothing };

    float FieldOfView = 60.f; // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.f;
    bool Orthographic = false;
    float OrthographicSize = 5.f; // half the view height in world units
    // The part of the screen drawn to, as fractions of the screen size.
    Rect Viewport{0, 0, 1, 1};

    // For the renderer: cameras draw in ascending depth; a camera draws the layers in its mask.
    float Depth = 0;
    int CullingMask = ~0;
    Clear ClearMode = Clear::SolidColor;
    Color ClearColor{0.19f, 0.30f, 0.47f, 1.f};
    // Stands for the "main camera" tag.
    bool IsMain = false;

    // The first enabled camera marked main, else the first enabled camera, else null.
    static Camera* Main();
    // The scene's enabled cameras, sorted by depth (All() lists every camera in creation order).
    static std::vector<Camera*> DrawOrder(const Scene* scene = detail::RunningScene());

    // The viewport in screen pixels, from the device's screen size.
    Rect PixelRect() const;
    float Aspect() const;

    // World to camera space, looking down the camera space's −z (the renderer's convention),
    // and camera space to clip space.
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    // x, y in screen pixels; z is the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse: z is that distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // A ray from the near plane through the screen point, with a unit direction.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const {
        return ScreenPointToRay(Vector2{screen.x, screen.y});
    }

private:
    // The point at `distance` in front of the camera under a viewport point in −1..1.
    Vector3 CameraSpacePoint(Vector2 ndc, float distance) const;
};

} // namespace engine
