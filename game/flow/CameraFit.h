#pragma once
// Keeps the whole floor on every screen shape. The game camera keeps its place and its angle;
// only its vertical field of view follows the screen, so that the floor's widest row takes at most
// `WidthShare` of the screen's width and its depth at most `HeightShare` of the height, whichever
// needs the wider view: a phone narrower than 9:16 sees the board whole, a landscape window sees
// it larger, and the rows and columns never distort.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <functional>

namespace engine {
class Camera;
}

namespace bp {

// How far the HUD reaches into the screen from each edge, in screen pixels: bands across the
// top and bottom of a portrait screen, columns beside the board on a landscape one.
struct HudInsets {
    float Top = 0, Bottom = 0, Left = 0, Right = 0;
};

class CameraFit : public engine::Component {
public:
    // The floor's top face, world coordinates (the 7 x 7 cells of the board).
    engine::Vector3 FloorMin{-0.5f, 0.5f, -0.5f};
    engine::Vector3 FloorMax{6.5f, 0.5f, 6.5f};
    float WidthShare = 0.83f;
    float HeightShare = 0.6f; // the rest is the HUD's, above and below the board
    // The depth's share while the HUD stands beside the board (in columns), leaving it the
    // height.
    float BesideHudHeightShare = 0.9f;
    // How far the HUD reaches in from the screen's edges (set by the scene). The board, from its
    // slab's underside to its pieces' tops, is held inside what the HUD leaves on every screen
    // shape, so the HUD never covers it (a landscape window or a tablet would otherwise give the
    // board the HUD's rows).
    std::function<HudInsets()> HudReach;
    float BoardBottomY = -0.5f, BoardTopY = 1.5f; // world heights of the slab's underside, the pieces' tops

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // The tangents of the half-angles at which the floor's corners are seen, sideways (x) and
    // up or down (y), from where the camera stands and looks.
    static engine::Vector2 FloorExtent(const engine::Camera& camera, engine::Vector3 floorMin,
                                       engine::Vector3 floorMax);
    // The vertical field of view, in degrees, that fits the floor to a screen of that aspect.
    static float FittingFieldOfView(engine::Vector2 extent, float aspect, float widthShare,
                                    float heightShare);
    // The tangent of half the view at which a box seen `above` and `below` the view's middle
    // (tangents of its farthest corners each way) fits between a HUD reaching `reach` pixels in
    // from either edge (x the top or left, y the bottom or right) of a screen `screenSide` pixels
    // along that way.
    static float TanHalfBetweenBands(float above, float below, engine::Vector2 reach, float screenSide);

private:
    void Fit();
};

} // namespace bp
