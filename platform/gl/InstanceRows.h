#pragma once
// The per-instance data of the frame's mesh draws: a row for each mesh item (its model matrix and
// normal matrix), uploaded in one buffer once a frame. A draw of N instances reads N consecutive
// rows through instanced vertex attributes; WebGL 2 has no base instance, so a vertex array of the
// mesh is pointed at the first row of the draw. Each mesh keeps a few, pointed at the rows it was
// last drawn from: while the scene keeps its items, every frame finds its arrays pointed already.

#include "engine/math/Quaternion.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GpuCache.h"

#include <cstddef>
#include <string>
#include <vector>

namespace bp::platform::gl {

class InstanceRows {
public:
    // The vertex shaders' locations of the two matrices: the model takes 4 to 7 (a column each),
    // the normal matrix 8 to 10.
    static constexpr GLuint kModelLocation = 4, kNormalLocation = 8;
    // The locations as GLSL defines, for the programs that read rows.
    static std::string Defines();

    InstanceRows() = default;
    ~InstanceRows();
    InstanceRows(const InstanceRows&) = delete;
    InstanceRows& operator=(const InstanceRows&) = delete;

    // Deletes the buffer (made again by the next upload).
    void Release();
    void Clear() { m_rows.clear(); }
    // Appends a row; its index.
    size_t Add(const engine::Matrix4x4& model, const engine::Matrix4x4& normal);
    size_t Count() const { return m_rows.size() / kRowFloats; }
    // Gives GL the rows added since Clear(), in one upload.
    void Upload();
    // Binds a vertex array of the mesh whose instances are `row` and the rows after it: one
    // already pointed there, else a new one (up to kArraysPerMesh), else the least recently used
    // pointed again.
    void Bind(GpuCache& cache, GpuMesh& mesh, size_t row);
    // One mesh may serve many materials, each a batch of its own: with 4 arrays a mesh, level 91
    // still pointed about 10 arrays again each frame; with 32, fewer than one.
    static constexpr size_t kArraysPerMesh = 32;
    // What a vertex array without rows reads (generated geometry): identity matrices, as the
    // context's current attribute values; set before each such draw.
    static void SetIdentity();
    // Points the bound vertex array's per-instance attributes at an identity row of a buffer of
    // its own, for geometry already placed in the world (a bake) that is drawn again and again:
    // its draws then set no current attribute values (a browser's WebGL on Vulkan streams those
    // to the GPU at each change).
    void PointAtIdentity();

private:
    static constexpr size_t kRowFloats = 16 + 9;
    static constexpr auto kRowBytes = GLsizei(kRowFloats * sizeof(float)); // the attributes' stride
    // Points the bound vertex array's per-instance attributes at `row`.
    void Point(GpuMesh::RowArray& array, size_t row);
    static void Append(std::vector<float>& rows, const engine::Matrix4x4& model,
                       const engine::Matrix4x4& normal);
    // The same at byte `base` of `buffer`; `first`: the attributes are enabled with their divisor.
    static void PointAt(GLuint buffer, size_t base, bool first);
    std::vector<float> m_rows;
    GLuint m_buffer = 0;
    GLuint m_identity = 0; // one identity row
    uint64_t m_binds = 0;  // a clock for the arrays' last use
};

} // namespace bp::platform::gl
