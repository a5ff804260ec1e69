#pragma once
// The scene's one directional light with its sky and ground ambient, as the renderer lights every
// lit surface, and that lighting worked out on the CPU for a colour that must look like a lit
// surface: the clear colour behind the ground the board stands on.

#include "engine/math/Vector.h"

namespace engine {

struct LightSettings {
    // The way the light travels: from the upper left and a little from behind the board, about
    // 50° up, so every raised piece throws a short shadow to its right.
    Vector3 Direction{0.75f, -1.0f, -0.45f};
    Color LightColor{0.64f, 0.61f, 0.56f, 1};
    Color SkyColor{0.42f, 0.45f, 0.50f, 1};    // ambient from above
    Color GroundColor{0.24f, 0.23f, 0.22f, 1}; // ambient from below
    float ShadowStrength = 0.85f;              // 0: no shadows, 1: only ambient light in shadow
    int ShadowMapSize = 1024;
};

// The colour an untextured lit surface of colour `base` facing `normal` shows in full light, as
// the renderer draws it on a matte material (no highlight). Alpha is the base's.
Color LitColor(const LightSettings& light, const Color& base, const Vector3& normal);

// Where a point's shadow falls on the horizontal plane at height `planeY`, along the light; a
// point below the plane stays where it is.
Vector3 ShadowOnPlane(const LightSettings& light, const Vector3& point, float planeY);

} // namespace engine
