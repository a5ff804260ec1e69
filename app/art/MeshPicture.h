#pragma once
// A mesh drawn into a picture on the CPU: a small software rasteriser (depth buffer, vertex
// colours, one directional light) for icons made from the same models the scene draws. It needs
// no GPU, so icons exist headless and in every frontend alike.

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <memory>

namespace bp::app {

struct PictureView {
    float Yaw = 35;   // degrees the model is turned about y, seen from its front
    float Pitch = 22; // degrees the view looks down
    float Margin = 0.08f;
    engine::Color Background = engine::Color::Clear();
};

// The mesh fitted into a width × height picture (rows from the bottom, as textures are),
// transparent around it unless the view gives a background.
std::shared_ptr<engine::Texture> DrawMeshPicture(const engine::Mesh& mesh, int width, int height,
                                                 const PictureView& view = {});

} // namespace bp::app
