/*
 * Builds each shape in a scratch MeshBuilder around the origin, then merges it through Append,
 * which applies the placement, mirroring, colours and sub-mesh offset. Shape triangles go through
 * AddTriangleFacing, which picks the winding from a facing vector, so shape code need not care
 * about corner order. Colour and sub-mesh are running state: set them before the shapes they
 * should affect. Positions, normals and uvs grow in step, and colours join them once in use.
 * ApplyTo copies the result into a Mesh and leaves the builder ready for more.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 2.f * math::Pi;

// What a placement does to points, normals and the winding of triangles.
struct Placement {
    Matrix4x4 matrix;
    float normal[9]; // inverse transpose of the upper 3 × 3, row-major
    bool mirrors;    // negative determinant: triangles must be turned round to keep facing out

    explicit Placement(const Matrix4x4& m) : matrix(m) {
        Matrix4x4 inv = m.Inverse();
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before normalising. Reading inv.At(c, r)
        // with the indices swapped does the transposing.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                normal[r * 3 + c] = inv.At(c, r);
        float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                    m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                    m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
        // A scale of (-1, 1, 1) gives -1 and mirrors; two negative axes give +1, which is a
        // rotation and needs no turning.
        mirrors = det < 0;
    }
    Vector3 Point(const Vector3& p) const { return matrix.MultiplyPoint3x4(p); }
    Vector3 Normal(const Vector3& n) const {
        return Vector3{normal[0] * n.x + normal[1] * n.y + normal[2] * n.z,
                       normal[3] * n.x + normal[4] * n.y + normal[5] * n.z,
                       normal[6] * n.x + normal[7] * n.y + normal[8] * n.z}
            .Normalized();
    }
};

// Grid coordinates along one axis of a rounded box: `steps` per 45° at each end, spaced so that
// the projected points sit at even angles, and the flat middle as a single span.
std::vector<float> RoundedCoordinates(float half, float radius, int steps) {
    float inner = half - radius;
    std::vector<float> out;
    // With half 1, radius 0.5 and 2 steps the finished list is about -1, -0.707, -0.5, 0.5, 0.707,
    // 1: always ascending and symmetric about 0.
    for (int k = steps; k >= 1; --k)
        out.push_back(-inner - radius * std::tan(0.25f * math::Pi * float(k) / float(steps)));
    out.push_back(-inner);
    // When the radius takes up the whole half side, both ends of the flat middle are 0; a second
    // entry would make a column of no width.
    if (inner > 1e-6f) out.push_back(inner);
    for (int k = 1; k <= steps; ++k)
        out.push_back(inner + radius * std::tan(0.25f * math::Pi * float(k) / float(steps)));
    out.front() = -half; // tan(45°) is not exactly 1 in floats
    out.back() = half;
    return out;
}

float Along(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
// Meant for unit vectors along an axis, of either sign, such as those in kFaces; whatever is not x
// or y counts as z.
int AxisOf(const Vector3& v) {
    return std::fabs(v.x) > 0.5f ? 0 : (std::fabs(v.y) > 0.5f ? 1 : 2);
}

struct Face {
    Vector3 normal, up;
    MeshBuilder::BoxFace flag;
};
// The "up" of each face as seen from outside; right is Cross(normal, up).
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, MeshBuilder::Right}, {{-1, 0, 0}, {0, 1, 0}, MeshBuilder::Left},
    {{0, 1, 0}, {0, 0, 1}, MeshBuilder::Top},   {{0, -1, 0}, {0, 0, -1}, MeshBuilder::Bottom},
    {{0, 0, 1}, {0, 1, 0}, MeshBuilder::Front}, {{0, 0, -1}, {0, 1, 0}, MeshBuilder::Back},
};

} // namespace

MeshBuilder& MeshBuilder::SetColor(const Color& color) {
    // Vertices added before the first colour become white, so the colour stream starts out as long
    // as the positions.
    if (!m_useColors) {
        m_useColors = true;
        m_colors.assign(m_positions.size(), Color::White());
    }
    m_color = color;
    return *this;
}

MeshBuilder& MeshBuilder::SetSubMesh(int index) {
    // Negative indices mean 0. Growing the list here keeps m_subMesh valid for Current(), and a
    // slot that is chosen but never filled still reaches the mesh as an empty sub-mesh.
    m_subMesh = static_cast<size_t>(std::max(0, index));
    if (m_subMesh >= m_subMeshes.size()) m_subMeshes.resize(m_subMesh + 1);
    return *this;
}

std::vector<uint32_t>& MeshBuilder::Current() {
    return m_subMeshes[m_subMesh];
}

uint32_t MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    auto index = static_cast<uint32_t>(m_positions.size());
    m_positions.push_back(position);
    m_normals.push_back(normal);
    m_uvs.push_back(uv);
    if (m_useColors) m_colors.push_back(m_color);
    return index;
}

// Takes the winding as given and does not check the indices.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    auto& list = Current();
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

void MeshBuilder::AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vector3& facing) {
    Vector3 n = Vector3::Cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
    // The cross product is twice the area long, so this drops triangles of area up to about 5e-11,
    // such as those with two corners in one place at a cone's tip or a sphere's pole. Their
    // vertices stay in the streams.
    if (n.SqrMagnitude() <= 1e-20f) return;
    if (Vector3::Dot(n, facing) < 0)
        AddTriangle(a, c, b);
    else
        AddTriangle(a, b, c);
}

void MeshBuilder::AddQuadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& facing) {
    // Each half is tested and turned by itself, so when one side of the quad shrinks to a point,
    // the half that still has area is kept.
    AddTriangleFacing(a, b, c, facing);
    AddTriangleFacing(a, c, d, facing);
}

void MeshBuilder::Grid(const Vector3& origin, const Vector3& uAxis, const Vector3& vAxis,
                       const Vector3& normal, int segU, int segV) {
    segU = std::max(1, segU);
    segV = std::max(1, segV);
    // Taken before any vertex is added, so the indices stay right in a builder that already holds
    // other faces, as in Box.
    auto first = static_cast<uint32_t>(m_positions.size());
    for (int j = 0; j <= segV; ++j)
        for (int i = 0; i <= segU; ++i) {
            float u = float(i) / float(segU), v = float(j) / float(segV);
            AddVertex(origin + uAxis * u + vAxis * v, normal, {u, v});
        }
    // Each row holds segU + 1 vertices: with segU 2, at(1, 1) is first + 4.
    auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (segU + 1) + i); };
    for (int j = 0; j < segV; ++j)
        for (int i = 0; i < segU; ++i)
            AddQuadFacing(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), normal);
}

MeshBuilder& MeshBuilder::Box(const Vector3& size, const Matrix4x4& place, unsigned faces, bool inside) {
    MeshBuilder part;
    if (m_useColors) part.SetColor(m_color);
    Vector3 half = size * 0.5f;
    for (const Face& f : kFaces) {
        if (!(faces & f.flag)) continue;
        Vector3 right = Vector3::Cross(f.normal, f.up);
        float hn = Along(half, AxisOf(f.normal)), hr = Along(half, AxisOf(right)),
              hu = Along(half, AxisOf(f.up));
        Vector3 n = inside ? -f.normal : f.normal;
        // Seen from inside, right and left swap: mirror u so textures still read the right way.
        Vector3 uAxis = inside ? -right : right;
        // The corner where u and v are 0. For size (2, 4, 6) the right face has hn 1, hr 3 and hu
        // 2, so it starts at (1, -2, -3), or at (1, -2, 3) when seen from inside.
        Vector3 origin = f.normal * hn - uAxis * hr - f.up * hu;
        part.Grid(origin, uAxis * (2 * hr), f.up * (2 * hu), n, 1, 1);
    }
    return Append(part, place);
}

MeshBuilder& MeshBuilder::RoundedBox(const Vector3& size, float radius, int segments,
                                     const Matrix4x4& place) {
    Vector3 half = size * 0.5f;
    // A larger radius would turn the inner box inside out: size (2, 2, 1) with radius 0.8 is held
    // to 0.5. A radius near zero or below falls back to the plain box.
    radius = std::min({radius, half.x, half.y, half.z});
    if (radius <= 1e-6f) return Box(size, place);
    // Rounds up: 4 segments give 2 steps a face and 4 around the edge, while 5 give 3 steps and 6
    // around the edge.
    int steps = std::max(1, (segments + 1) / 2); // each face carries half of every rounded edge
    Vector3 inner = half - Vector3{radius, radius, radius};
    std::vector<float> coords[3] = {RoundedCoordinates(half.x, radius, steps),
                                    RoundedCoordinates(half.y, radius, steps),
                                    RoundedCoordinates(half.z, radius, steps)};
    MeshBuilder part;
    if (m_useColors) part.SetColor(m_color);
    for (const Face& f : kFaces) {
        Vector3 right = Vector3::Cross(f.normal, f.up);
        int an = AxisOf(f.normal), ar = AxisOf(right), au = AxisOf(f.up);
        const std::vector<float>& cr = coords[ar];
        const std::vector<float>& cu = coords[au];
        float sr = Along(right, ar), su = Along(f.up, au); // ±1: which way u and v run
        // Every face has its own vertices because the uvs differ. Along a common edge two faces
        // reach the same p, hence the same position and normal, so no crack or shading break
        // appears. This needs the exact end values set in RoundedCoordinates.
        auto first = static_cast<uint32_t>(part.m_positions.size());
        for (size_t j = 0; j < cu.size(); ++j)
            for (size_t i = 0; i < cr.size(); ++i) {
                // Walk u and v in the direction the face's right and up point.
                float x = sr > 0 ? cr[i] : -cr[i];
                float y = su > 0 ? cu[j] : -cu[j];
                Vector3 p;
                p[an] = Along(f.normal, an) * Along(half, an);
                p[ar] = x;
                p[au] = y;
                // q is the point of the inner box nearest to p, and the surface lies `radius` away
                // from it towards p. Since p is `radius` beyond the inner box along the face
                // normal, p - q is never zero. With half 1 and radius 0.5, the corner p (1, 1, 1)
                // has q (0.5, 0.5, 0.5) and ends up near 0.789 on each axis.
                Vector3 q{math::Clamp(p.x, -inner.x, inner.x), math::Clamp(p.y, -inner.y, inner.y),
                          math::Clamp(p.z, -inner.z, inner.z)};
                Vector3 n = (p - q).Normalized();
                // Multiplying by the sign undoes the flip above, so u and v rise from 0 to 1 on
                // each face. They follow the flat point p, not the rounded position.
                Vector2 uv{(x * sr + Along(half, ar)) / (2 * Along(half, ar)),
                           (y * su + Along(half, au)) / (2 * Along(half, au))};
                part.AddVertex(q + n * radius, n, uv);
            }
        auto at = [&](size_t i, size_t j) { return first + static_cast<uint32_t>(j * cr.size() + i); };
        for (size_t j = 0; j + 1 < cu.size(); ++j)
            for (size_t i = 0; i + 1 < cr.size(); ++i)
                part.AddQuadFacing(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), f.normal);
    }
    return Append(part, place);
}

MeshBuilder& MeshBuilder::Plane(const Vector2& size, int xSegments, int zSegments, const Matrix4x4& place) {
    MeshBuilder part;
    if (m_useColors) part.SetColor(m_color);
    // size.y is the depth along z here, not a height.
    part.Grid({-size.x * 0.5f, 0, -size.y * 0.5f}, {size.x, 0, 0}, {0, 0, size.y}, {0, 1, 0}, xSegments,
              zSegments);
    return Append(part, place);
}

MeshBuilder& MeshBuilder::Quad(const Vector2& size, const Matrix4x4& place) {
    MeshBuilder part;
    if (m_useColors) part.SetColor(m_color);
    part.Grid({-size.x * 0.5f, -size.y * 0.5f, 0}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1}, 1, 1);
    return Append(part, place);
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, bool caps,
                                   const Matrix4x4& place) {
    // With equal radii the slope is 0 and the side normals are horizontal.
    return Frustum(radius, radius, height, segments, caps, place);
}

MeshBuilder& MeshBuilder::Frustum(float bottomRadius, float topRadius, float height, int segments, bool caps,
                                  const Matrix4x4& place) {
    segments = std::max(3, segments);
    MeshBuilder part;
    if (m_useColors) part.SetColor(m_color);
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    // The side's normal leans by the slope: perpendicular to (topRadius - bottomRadius, height).
    float slope = bottomRadius - topRadius;
    auto first = static_cast<uint32_t>(part.m_positions.size());
    // One column more than there are segments: the last repeats the first position with u = 1
    // instead of 0, or the texture would run backwards across the closing segment. The modulo
    // gives both the same angle, so the seam closes exactly.
    for (int i = 0; i <= segments; ++i) {
        float a = kTwoPi * float(i % segments) / float(segments);
        float c = std::cos(a), s = std::sin(a);
        // With bottom radius 1, top radius 0 and height 1 the slope is 1, and the normal leans
        // upwards by 45°.
        Vector3 n = Vector3{c * height, slope, s * height}.Normalized();
        float u = float(i) / float(segments);
        part.AddVertex({c * bottomRadius, y0, s * bottomRadius}, n, {u, 0});
        part.AddVertex({c * topRadius, y1, s * topRadius}, n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Column i holds its bottom vertex at 2i and its top one at 2i + 1, matching the order
        // they were added in.
        uint32_t b0 = first + uint32_t(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        float mid = kTwoPi * (float(i) + 0.5f) / float(segments);
        // Outward direction at the middle of the segment. Only the sign of its dot product is
        // used, so it need not be a unit vector.
        Vector3 out = Vector3{std::cos(mid) * height, slope, std::sin(mid) * height};
        part.AddQuadFacing(b0, b1, t1, t0, out);
    }
    if (caps) {
        // The caps repeat the rim with vertices of their own, because their flat normals would
        // otherwise clash with the smooth side.
        for (int side = 0; side < 2; ++side) {
            float r = side == 0 ? bottomRadius : topRadius;
            // The pointed end of a cone has no cap.
            if (r <= 0) continue;
            float y = side == 0 ? y0 : y1;
            Vector3 n{0, side == 0 ? -1.f : 1.f, 0};
            uint32_t centre = part.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
            uint32_t ring = static_cast<uint32_t>(part.m_positions.size());
            for (int i = 0; i < segments; ++i) {
                float a = kTwoPi * float(i) / float(segments);
                float c = std::cos(a), s = std::sin(a);
                part.AddVertex({c * r, y, s * r}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
            }
            // The modulo returns to the first rim vertex. No seam copy is needed, as the cap's uvs
            // follow the position on the disc.
            for (int i = 0; i < segments; ++i)
                part.AddTriangleFacing(centre, ring + uint32_t(i), ring + uint32_t((i + 1) % segments), n);
        }
    }
    return Append(part, place);
}

MeshBuilder& MeshBuilder::Sphere(float radius, int longitudeSegments, int latitudeSegments,
                                 const Matrix4x4& place) {
    int lon = std::max(3, longitudeSegments), lat = std::max(2, latitudeSegments);
    MeshBuilder part;
    if (m_useColors) part.SetColor(m_color);
    auto first = static_cast<uint32_t>(part.m_positions.size());
    for (int j = 0; j <= lat; ++j) {
        // phi climbs from -90° at the bottom pole to +90° at the top.
        float phi = -0.5f * math::Pi + math::Pi * float(j) / float(lat);
        bool pole = j == 0 || j == lat;
        // At the poles every column meets in one point: set it exactly, so those triangles have
        // no area and are left out instead of becoming slivers.
        float ring = pole ? 0.f : std::cos(phi);
        float y = pole ? (j == 0 ? -1.f : 1.f) : std::sin(phi);
        // The column at i == lon is a seam copy with u = 1, as in Frustum. The default 24 by 16
        // gives 25 × 17 = 425 vertices and, less the 48 empty pole triangles, 720 triangles.
        for (int i = 0; i <= lon; ++i) {
            float a = kTwoPi * float(i % lon) / float(lon);
            Vector3 n{ring * std::cos(a), y, ring * std::sin(a)};
            part.AddVertex(n * radius, n, {float(i) / float(lon), float(j) / float(lat)});
        }
    }
    auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (lon + 1) + i); };
    for (int j = 0; j < lat; ++j)
        for (int i = 0; i < lon; ++i) {
            uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // The sum of the corner normals points outwards across the whole quad, which suffices
            // for choosing the winding.
            Vector3 out = part.m_normals[a] + part.m_normals[b] + part.m_normals[c] + part.m_normals[d];
            part.AddQuadFacing(a, b, c, d, out);
        }
    return Append(part, place);
}

MeshBuilder& MeshBuilder::Append(const MeshBuilder& part, const Matrix4x4& place) {
    Placement pl(place);
    // The part's indices count from its own vertex 0, so they are shifted by the number of
    // vertices already here; this must be read before the loop adds more.
    auto base = static_cast<uint32_t>(m_positions.size());
    if (part.m_useColors && !m_useColors) {
        m_useColors = true;
        m_colors.assign(m_positions.size(), Color::White());
    }
    for (size_t i = 0; i < part.m_positions.size(); ++i) {
        m_positions.push_back(pl.Point(part.m_positions[i]));
        m_normals.push_back(pl.Normal(part.m_normals[i]));
        m_uvs.push_back(part.m_uvs[i]);
        // A part without colours takes this builder's current colour, which keeps the colour
        // stream as long as the positions.
        if (m_useColors) m_colors.push_back(part.m_useColors ? part.m_colors[i] : m_color);
    }
    for (size_t s = 0; s < part.m_subMeshes.size(); ++s) {
        const auto& from = part.m_subMeshes[s];
        // Skipping empty lists keeps a part from adding slots that have nothing to draw.
        if (from.empty()) continue;
        // With current sub-mesh 1, the part's list 2 lands in slot 3. The resize has to come
        // before `to` is taken, because growing can move the lists.
        size_t target = m_subMesh + s;
        if (target >= m_subMeshes.size()) m_subMeshes.resize(target + 1);
        auto& to = m_subMeshes[target];
        // Swapping the last two indices reverses the winding under a mirroring placement. One or
        // two indices left over at the end are dropped.
        for (size_t i = 0; i + 2 < from.size(); i += 3) {
            to.push_back(base + from[i]);
            to.push_back(base + (pl.mirrors ? from[i + 2] : from[i + 1]));
            to.push_back(base + (pl.mirrors ? from[i + 1] : from[i + 2]));
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Matrix4x4& place) {
    MeshBuilder part;
    part.m_positions = mesh.Positions();
    size_t n = part.m_positions.size();
    // A stream that is missing or of the wrong length is replaced whole, since Append reads one
    // normal and one uv for each position.
    part.m_normals = mesh.Normals().size() == n ? mesh.Normals() : std::vector<Vector3>(n, Vector3::Up());
    part.m_uvs = mesh.Uvs().size() == n ? mesh.Uvs() : std::vector<Vector2>(n);
    // An empty mesh has zero colours for zero positions, which also match; the n > 0 test keeps it
    // from switching colours on.
    if (mesh.Colors().size() == n && n > 0) {
        part.m_useColors = true;
        part.m_colors = mesh.Colors();
    }
    // A new builder starts with one empty list, which would push the mesh's sub-mesh 0 into slot
    // 1.
    part.m_subMeshes.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s)
        part.m_subMeshes.push_back(mesh.Indices(s));
    return Append(part, place);
}

// Works in place on all sub-meshes; uvs and colours stay as they are, and shapes added later are
// not affected.
MeshBuilder& MeshBuilder::Transform(const Matrix4x4& matrix) {
    Placement pl(matrix);
    for (Vector3& p : m_positions)
        p = pl.Point(p);
    for (Vector3& n : m_normals)
        n = pl.Normal(n);
    if (pl.mirrors)
        for (auto& list : m_subMeshes)
            for (size_t i = 0; i + 2 < list.size(); i += 3)
                std::swap(list[i + 1], list[i + 2]);
    return *this;
}

size_t MeshBuilder::TriangleCount() const {
    size_t n = 0;
    for (const auto& list : m_subMeshes)
        n += list.size() / 3;
    return n;
}

void MeshBuilder::ApplyTo(Mesh& mesh) const {
    // Clearing first removes old colours, which would otherwise remain when this builder has none.
    mesh.Clear();
    mesh.SetPositions(m_positions);
    mesh.SetNormals(m_normals);
    mesh.SetUvs(m_uvs);
    if (m_useColors) mesh.SetColors(m_colors);
    mesh.SetSubMeshCount(static_cast<int>(m_subMeshes.size()));
    for (size_t s = 0; s < m_subMeshes.size(); ++s)
        mesh.SetIndices(m_subMeshes[s], static_cast<int>(s));
}

// The streams are copied, so the builder can go on and build again without touching this mesh.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    ApplyTo(*mesh);
    return mesh;
}

} // namespace engine
