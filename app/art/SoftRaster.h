#pragma once
// A small software rasteriser: meshes with vertex colours, lit per vertex by one directional
// light, drawn with a depth buffer into RGBA pixels. It draws the shop's car view and the skin
// icons on the CPU, so they exist headless and in every frontend alike, and cost the same.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace bp::app {

class SoftRaster {
public:
    SoftRaster(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Clear(const engine::Color& background);
    // The mesh placed by `model`, seen through `viewProjection` (to clip space, the depth range
    // -1..1 as OpenGL has it), lit from `toLight` (a world direction towards the light), its
    // vertex colours multiplied by `tint`. Back faces are left out unless `cullBack` is false
    // (open meshes).
    void Draw(const engine::Mesh& mesh, const engine::Matrix4x4& model,
              const engine::Matrix4x4& viewProjection, const engine::Vector3& toLight,
              const engine::Color& tint = engine::Color::White(), bool cullBack = true);

    // Four bytes a pixel, rows from the bottom (as textures hold them).
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    std::vector<uint8_t> TakePixels();

private:
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
    std::vector<float> m_depth;
    // Scratch per draw: screen positions and lit colours of the mesh's vertices.
    std::vector<engine::Vector3> m_screen;
    std::vector<engine::Color> m_lit;
    std::vector<bool> m_inFront;
};

} // namespace bp::app
