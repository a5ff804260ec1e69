/*
 * Holds replaceable vertex streams and index lists, and derives bounds and normals from them. The
 * stream setters move their argument in and raise the version without comparing lengths, so
 * streams may disagree while a mesh is being filled; IsValid is the check to run afterwards. At
 * least one sub-mesh always exists, which MeshRenderer::SubMeshFor relies on when it clamps to the
 * last one.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::SetPositions(std::vector<Vector3> positions) {
    m_positions = std::move(positions);
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    m_normals = std::move(normals);
    MarkChanged();
}

void Mesh::SetUvs(std::vector<Vector2> uvs) {
    m_uvs = std::move(uvs);
    MarkChanged();
}

void Mesh::SetColors(std::vector<Color> colors) {
    m_colors = std::move(colors);
    MarkChanged();
}

void Mesh::SetSubMeshCount(int count) {
    // Shrinking drops the lists past the new count; a count of 0 or less still leaves one.
    m_subMeshes.resize(static_cast<size_t>(std::max(1, count)));
    MarkChanged();
}

const std::vector<uint32_t>& Mesh::Indices(int subMesh) const {
    // One shared empty list gives out-of-range callers a valid reference. A reference to a real
    // list can dangle once the sub-mesh list is resized.
    static const std::vector<uint32_t> kNone;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return kNone;
    return m_subMeshes[static_cast<size_t>(subMesh)];
}

void Mesh::SetIndices(std::vector<uint32_t> indices, int subMesh) {
    // A negative index is ignored and leaves the version as it was.
    if (subMesh < 0) return;
    if (subMesh >= SubMeshCount()) m_subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    MarkChanged();
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (const auto& list : m_subMeshes)
        n += list.size() / 3;
    return n;
}

void Mesh::RecalculateBounds() {
    if (m_positions.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from the first point instead of zero keeps the origin out: x values 2 and 5 give 2
    // to 5, not 0 to 5.
    Vector3 lo = m_positions[0], hi = m_positions[0];
    for (const Vector3& p : m_positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    m_bounds = engine::Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_positions.size());
    for (const auto& list : m_subMeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
            // Nothing has checked the indices yet, so a triangle naming a missing vertex is
            // skipped and the others still count.
            if (a >= m_positions.size() || b >= m_positions.size() || c >= m_positions.size()) continue;
            // The cross product's length is twice the area: larger triangles weigh more.
            Vector3 n = Vector3::Cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (Vector3& n : normals)
        n = n.Normalized();
    SetNormals(std::move(normals));
}

bool Mesh::IsValid(std::string* why) const {
    // Only the first problem is reported, and `why` is left untouched on success.
    auto fail = [&](const std::string& text) {
        if (why) *why = Name.empty() ? text : "mesh '" + Name + "': " + text;
        return false;
    };
    size_t n = m_positions.size();
    if (!m_normals.empty() && m_normals.size() != n) return fail("normals do not match the positions");
    if (!m_uvs.empty() && m_uvs.size() != n) return fail("uvs do not match the positions");
    if (!m_colors.empty() && m_colors.size() != n) return fail("colours do not match the positions");
    for (size_t s = 0; s < m_subMeshes.size(); ++s) {
        const auto& list = m_subMeshes[s];
        if (list.size() % 3 != 0) return fail("sub-mesh " + std::to_string(s) + " holds a partial triangle");
        for (uint32_t index : list)
            if (index >= n)
                return fail("sub-mesh " + std::to_string(s) + " names vertex " + std::to_string(index));
    }
    return true;
}

void Mesh::Clear() {
    m_positions.clear();
    m_normals.clear();
    m_uvs.clear();
    m_colors.clear();
    m_subMeshes.assign(1, {});
    m_bounds = {};
    // The version goes on counting instead of restarting, so an emptied mesh still differs from an
    // uploaded one.
    MarkChanged();
}

} // namespace engine
