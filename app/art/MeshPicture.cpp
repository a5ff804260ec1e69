#include "app/art/MeshPicture.h"

#include "app/art/SoftRaster.h"
#include "engine/math/Quaternion.h"

#include <algorithm>

namespace bp::app {

using engine::Matrix4x4;
using engine::Vector3;

std::shared_ptr<engine::Texture> DrawMeshPicture(const engine::Mesh& mesh, int width, int height,
                                                 const PictureView& view) {
    auto picture = std::make_shared<engine::Texture>(width, height, view.Background);
    const auto& positions = mesh.Positions();
    if (positions.empty() || width < 1 || height < 1) return picture;

    // The model turned by the yaw and tipped by the pitch, seen along -z; an orthographic view
    // fitted to what it then covers, keeping its proportions.
    const engine::Quaternion turn =
        engine::Quaternion::Euler(view.Pitch, 0, 0) * engine::Quaternion::Euler(0, view.Yaw, 0);
    const Matrix4x4 rotate = Matrix4x4::TRS({}, turn, Vector3::One());
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vector3& p : positions) {
        Vector3 q = rotate.MultiplyPoint3x4(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    const float usable = 1 - 2 * view.Margin;
    const float scale = std::min(float(width) * usable / std::max(1e-5f, hi.x - lo.x),
                                 float(height) * usable / std::max(1e-5f, hi.y - lo.y));
    const float halfW = float(width) / scale / 2, halfH = float(height) / scale / 2;
    const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    // The viewer stands in front (+z) and looks back along -z, so the model's +x is on its left
    // (the world is left-handed, as the scene's cameras see it).
    const Matrix4x4 ortho =
        Matrix4x4::Orthographic(cx + halfW, cx - halfW, cy - halfH, cy + halfH, -hi.z - 1, -lo.z + 1);

    SoftRaster raster(width, height);
    raster.Clear(view.Background);
    raster.Draw(mesh, rotate, ortho, Vector3{-0.4f, 0.8f, 0.6f});
    picture->SetPixels(raster.TakePixels());
    return picture;
}

} // namespace bp::app
