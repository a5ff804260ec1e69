#pragma once
// GPU copies of the engine's meshes and textures: uploaded the first time they are drawn,
// uploaded again when their version changes, and freed once the engine object is gone.

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace bp::platform::gl {

// Whether `a` watches the very object `b` holds: a new object made at a freed one's address is
// another object.
template <class A, class B> bool SameOwner(const std::weak_ptr<A>& a, const std::shared_ptr<B>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Vertex layout of every mesh: position, normal, uv, colour (attributes 0-3).
struct GpuMesh {
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    struct Range {
        GLsizei Count = 0;
        size_t Offset = 0; // bytes into the index buffer
    };
    std::vector<Range> SubMeshes;
    uint64_t Version = 0;
    // Vertex arrays of the mesh (the first is Vao) whose per-instance attributes point at a row of
    // the frame's instance rows and on (InstanceRows): a mesh drawn from a few rows each frame (in
    // several batches, in the shadow pass) keeps one for each, instead of pointing one again.
    static constexpr size_t kNoRow = ~size_t(0);
    struct RowArray {
        GLuint Vao = 0;
        size_t Row = kNoRow;
        uint64_t LastUse = 0;
    };
    std::vector<RowArray> RowArrays;
};

struct GpuTexture {
    GLuint Id = 0;
    uint64_t Version = 0;
    bool HasMipmaps = false;
    // The sampler settings last given to GL (0: none yet): set again only when they change.
    GLint Wrap = 0, MinFilter = 0, MagFilter = 0;
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The mesh ready to draw (its VAO bound by the caller); null for an empty mesh.
    GpuMesh* Mesh(const std::shared_ptr<const engine::Mesh>& mesh);
    // A further vertex array of the mesh, with its vertex attributes; freed with the mesh.
    GLuint AddVertexArray(GpuMesh& mesh);
    // The texture bound to the current unit with its sampler settings applied; false for null.
    bool BindTexture(const std::shared_ptr<const engine::Texture>& texture);

    // Frees the copies whose engine objects no longer exist. Cheap; called once a frame.
    void Sweep();
    void Clear();

    size_t MeshCount() const { return m_meshes.size(); }
    size_t TextureCount() const { return m_textures.size(); }

    // The mesh layout, shared by every buffer drawn with the mesh programs.
    static constexpr size_t kVertexFloats = 12;
    // Vertex `i` of the mesh in that layout (a missing normal points up, a missing colour is white).
    static void WriteVertex(const engine::Mesh& mesh, size_t i, float* out);
    // Binds the vertex array and fills its vertex buffer (of that layout) and index buffer.
    static void UploadBuffers(GLuint vao, GLuint vbo, GLuint ibo, const std::vector<float>& vertices,
                              const std::vector<uint32_t>& indices);
    // Points the bound vertex array's attributes 0-3 at a vertex buffer of that layout, and gives
    // it the index buffer.
    static void PointVertexAttributes(GLuint vbo, GLuint ibo);

private:
    template <class T, class G> struct Entry {
        std::weak_ptr<const T> Source;
        G Gpu;
    };
    void Upload(const engine::Mesh& mesh, GpuMesh& gpu);
    void Upload(const engine::Texture& texture, GpuTexture& gpu);
    static void Free(GpuMesh& gpu);
    static void Free(GpuTexture& gpu);

    std::unordered_map<const engine::Mesh*, Entry<engine::Mesh, GpuMesh>> m_meshes;
    std::unordered_map<const engine::Texture*, Entry<engine::Texture, GpuTexture>> m_textures;
    std::vector<float> m_scratch;
};

} // namespace bp::platform::gl
