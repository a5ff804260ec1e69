#pragma once
// Keeps the whole floor on every screen shape. The game camera keeps its place and its angle;
// only its vertical field of view follows the screen, so that the floor's widest row takes at most
// `WidthShare` of the screen's width and its depth at most `HeightShare` of the height, whichever
// needs the wider view: a phone narrower than 9:16 sees the board whole, a landscape window sees
// it larger, and the rows and columns never distort.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}

namespace bp {

class CameraFit : public engine::Component {
public:
    // The floor's top face, world coordinates (the 7 x 7 cells of the board).
    engine::Vector3 FloorMin{-0.5f, 0.5f, -0.5f};
    engine::Vector3 FloorMax{6.5f, 0.5f, 6.5f};
    float WidthShare = 0.83f;
    float HeightShare = 0.6f; // the rest is the HUD's, above and below the board

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // The tangents of the half-angles at which the floor's corners are seen, sideways (x) and
    // up or down (y), from where the camera stands and looks.
    static engine::Vector2 FloorExtent(const engine::Camera& camera, engine::Vector3 floorMin,
                                       engine::Vector3 floorMax);
    // The vertical field of view, in degrees, that fits the floor to a screen of that aspect.
    static float FittingFieldOfView(engine::Vector2 extent, float aspect, float widthShare,
                                    float heightShare);

private:
    void Fit();
};

} // namespace bp
