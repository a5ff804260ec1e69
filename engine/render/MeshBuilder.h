#pragma once
// Procedural meshes: the game's art is made by code, so blocks, buttons, pits, floor tiles and
// belts are built here from boxes, rounded boxes, planes, cylinders and spheres, placed by a
// matrix and merged into one mesh (with sub-meshes for extra material slots).

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshBuilder {
public:
    // Faces of a box, by the axis their normal points along.
    enum BoxFace : unsigned {
        Right = 1,  // +x
        Left = 2,   // -x
        Top = 4,    // +y
        Bottom = 8, // -y
        Front = 16, // +z
        Back = 32,  // -z
        AllFaces = 63,
    };

    // A placement matrix: scaled, then rotated (Euler degrees), then moved.
    static Matrix4x4 Place(const Vector3& position, const Vector3& eulerDegrees = {},
                           const Vector3& scale = Vector3::One()) {
        return Matrix4x4::TRS(position, Quaternion::Euler(eulerDegrees), scale);
    }

    // Vertex colour of what follows. A mesh gets a colour stream only once a colour was set.
    MeshBuilder& SetColor(const Color& color);
    // Sub-mesh (material slot) that the triangles which follow go to.
    MeshBuilder& SetSubMesh(int index);

    // Every shape is centred on the origin before `place` moves it. UVs run 0..1 across each
    // face, u to the right and v upwards as seen from outside.
    // `inside` turns the faces inwards (the walls and floor of a pit: faces = all but Top).
    MeshBuilder& Box(const Vector3& size, const Matrix4x4& place = {}, unsigned faces = AllFaces,
                     bool inside = false);
    // A box whose edges and corners are rounded with `radius` (at most half the smallest side);
    // `segments` is the least number of steps around each rounded edge's quarter circle.
    MeshBuilder& RoundedBox(const Vector3& size, float radius, int segments = 4, const Matrix4x4& place = {});
    // On the xz plane, facing +y (a floor tile).
    MeshBuilder& Plane(const Vector2& size, int xSegments = 1, int zSegments = 1,
                       const Matrix4x4& place = {});
    // On the xy plane, facing -z (towards a camera that looks along +z).
    MeshBuilder& Quad(const Vector2& size, const Matrix4x4& place = {});
    // Along the y axis, from -height/2 to +height/2, with smooth sides and flat caps.
    MeshBuilder& Cylinder(float radius, float height, int segments = 24, bool caps = true,
                          const Matrix4x4& place = {});
    // A cylinder whose radius goes from bottomRadius to topRadius (a cone when one is 0).
    MeshBuilder& Frustum(float bottomRadius, float topRadius, float height, int segments = 24,
                         bool caps = true, const Matrix4x4& place = {});
    MeshBuilder& Sphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16,
                        const Matrix4x4& place = {});

    // Adds a part; its sub-mesh s goes to the current sub-mesh + s.
    MeshBuilder& Append(const MeshBuilder& part, const Matrix4x4& place = {});
    MeshBuilder& Append(const Mesh& mesh, const Matrix4x4& place = {});
    // Moves everything built so far.
    MeshBuilder& Transform(const Matrix4x4& matrix);

    // Low level: a vertex in the builder's own space, with the current colour.
    uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

    size_t VertexCount() const { return m_positions.size(); }
    size_t TriangleCount() const;

    std::shared_ptr<Mesh> Build(std::string name = {}) const;
    void ApplyTo(Mesh& mesh) const;

private:
    // Two triangles a-b-c, a-c-d turned to face `facing`; a triangle of no area is left out.
    void AddQuadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& facing);
    void AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vector3& facing);
    // A (segU × segV) grid over the rectangle origin + [0,1]·uAxis + [0,1]·vAxis.
    void Grid(const Vector3& origin, const Vector3& uAxis, const Vector3& vAxis, const Vector3& normal,
              int segU, int segV);
    std::vector<uint32_t>& Current();

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uvs;
    std::vector<Color> m_colors; // empty until a colour is set
    std::vector<std::vector<uint32_t>> m_subMeshes{1};
    Color m_color = Color::White();
    bool m_useColors = false;
    size_t m_subMesh = 0;
};

} // namespace engine
