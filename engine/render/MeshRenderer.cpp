#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

int MeshRenderer::SubMeshFor(int materialIndex) const {
    if (!Mesh || materialIndex < 0) return -1;
    return std::min(materialIndex, Mesh->SubMeshCount() - 1);
}

Bounds MeshRenderer::WorldBounds() const {
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    if (!Mesh) return {m.MultiplyPoint3x4({}), {}};
    const Bounds& b = Mesh->GetBounds();
    // Each world half-extent is the sum of the local extents along the absolute matrix columns.
    Vector3 centre = m.MultiplyPoint3x4(b.Center);
    Vector3 ext;
    for (int r = 0; r < 3; ++r)
        ext[r] = std::fabs(m.At(r, 0)) * b.Extents.x + std::fabs(m.At(r, 1)) * b.Extents.y +
                 std::fabs(m.At(r, 2)) * b.Extents.z;
    return {centre, ext};
}

} // namespace engine
