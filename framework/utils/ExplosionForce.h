#pragma once
// The three numbers of a 3D explosion push, set together on a scene object.

namespace bp {

struct ExplosionForce {
    float explosionForce = 0;
    float explosionRadius = 0;
    float upwardsModifier = 0;
};

} // namespace bp
