#pragma once
// The geometry of effects, built on the CPU each frame: camera-facing quads for particles, a
// camera-facing ribbon for a trail, one quad for a sprite. Vertices are in world space, in the
// mesh layout (position, normal, uv, colour), two triangles a quad.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class ParticleSystem;
class SpriteRenderer;
class Texture;
class TrailRenderer;
} // namespace engine

namespace bp::platform::gl {

// One quad a particle, turned by its rotation, facing the camera; `farToNear` orders them for
// blending (additive and opaque effects need no order).
void BuildParticleQuads(const engine::ParticleSystem& particles, const engine::Camera& camera, bool farToNear,
                        std::vector<float>& out);
// The ribbon through the trail's points and its head at game time `now`, widths and colours by
// age; nothing when fewer than two points remain.
void BuildTrailRibbon(const engine::TrailRenderer& trail, const engine::Camera& camera, double now,
                      std::vector<float>& out);
// The sprite's quad around its pivot; returns the sprite's picture (null when it has none).
std::shared_ptr<const engine::Texture> BuildSpriteQuad(const engine::SpriteRenderer& sprite,
                                                       std::vector<float>& out);

} // namespace bp::platform::gl
