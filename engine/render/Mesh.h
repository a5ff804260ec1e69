#pragma once
// Triangle geometry as the renderer draws it: vertex streams, index lists per sub-mesh (one per
// material slot), bounds, and a version the GPU backend compares to know when to upload again.

#include "engine/math/Vector.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    std::string Name;

    Mesh() = default;
    explicit Mesh(std::string name) : Name(std::move(name)) {}

    // Setting positions recomputes the bounds. Normals, uvs and colours are either empty or as
    // long as the positions.
    const std::vector<Vector3>& Positions() const { return m_positions; }
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& Normals() const { return m_normals; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& Uvs() const { return m_uvs; }
    void SetUvs(std::vector<Vector2> uvs);
    const std::vector<Color>& Colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors);

    // Triangle lists, three indices a triangle. Triangles face the side that
    // Cross(b - a, c - a) points to.
    int SubMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    void SetSubMeshCount(int count);
    const std::vector<uint32_t>& Indices(int subMesh = 0) const;
    // Grows the sub-mesh count when subMesh is past the end.
    void SetIndices(std::vector<uint32_t> indices, int subMesh = 0);

    size_t VertexCount() const { return m_positions.size(); }
    size_t TriangleCount() const;

    const engine::Bounds& GetBounds() const { return m_bounds; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted); vertices that share a position but not
    // an index keep separate normals, so hard edges stay hard.
    void RecalculateNormals();

    // Stream lengths agree, every index names a vertex, every list holds whole triangles. On
    // failure `why` (when given) says what is wrong.
    bool IsValid(std::string* why = nullptr) const;

    void Clear();

    // Bumped by every change; backends re-upload when it differs from the one they hold.
    uint64_t Version() const { return m_version; }
    void MarkChanged() { ++m_version; }

private:
    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uvs;
    std::vector<Color> m_colors;
    std::vector<std::vector<uint32_t>> m_subMeshes{1};
    engine::Bounds m_bounds;
    uint64_t m_version = 1;
};

} // namespace engine
