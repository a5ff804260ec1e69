#pragma once
// Batches of copies of a mesh that hold still, baked: every copy's vertices placed in the world
// once, in one static buffer of the mesh layout, so the batch is one plain draw. A software
// rasteriser (SwiftShader in a browser) runs an instanced draw as one draw per instance; the
// board's floor, belts and holes stand still nearly every frame.

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/InstanceRows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace bp::platform::gl {

class BakedBatches {
public:
    // The batch as the opaque pass groups it (mesh, sub-mesh, material, mirrored, receives
    // shadows) and the culling mask of the camera that draws it: another camera may see other
    // members of it.
    using Key = std::tuple<uintptr_t, int, uintptr_t, bool, bool, int>;
    struct Member {
        const engine::Matrix4x4* Model;
        const engine::Matrix4x4* Normal;
    };
    // The vertex array of a bake (its instance attributes read one identity row) and the count of
    // its indices (0 while it waits to be filled again).
    struct Bake {
        GLuint Vao = 0, Vbo = 0, Ibo = 0;
        GLsizei Count = 0;
    };
    // Frames a batch's members must keep their matrices before it is baked: a block that moves
    // changes them every frame, and baking it each time would cost more than it saves.
    static constexpr int kStillFrames = 2;
    // A bake's limit: the buffer of a batch of many copies of a large mesh is not worth its memory.
    static constexpr size_t kMaxVertices = size_t(1) << 16;

    explicit BakedBatches(InstanceRows& rows) : m_rows(rows) {}
    ~BakedBatches();
    BakedBatches(const BakedBatches&) = delete;
    BakedBatches& operator=(const BakedBatches&) = delete;

    // The bake to draw the batch from this frame, or null: a member or the mesh changed (the batch
    // is then drawn instanced, as it is, and watched again), or it has not held still long enough.
    // `baked` is set when the bake was made by this call.
    const Bake* Find(const Key& key, const std::shared_ptr<const engine::Mesh>& mesh, int subMesh,
                     const std::vector<Member>& members, bool& baked);
    // Frees the bakes of batches not drawn since the last sweep (and so of meshes and materials
    // gone). Called once a drawn frame. A batch that changes keeps its buffers for its next bake.
    void Sweep();
    // Deletes every bake (a lost context ignores the deletes).
    void Release();
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> Mesh;
        uint64_t Version = 0;
        int SubMesh = 0;
        std::vector<float> Models; // the members' model matrices in order, as last seen
        int StillFrames = 0;
        bool Declined = false; // not baked (too large, or an index past the vertices): drawn instanced
        uint64_t Seen = 0;     // the sweep period it was last looked up in
        Bake Gpu;
    };
    static bool Holds(const Entry& entry, const std::shared_ptr<const engine::Mesh>& mesh, int subMesh,
                      const std::vector<Member>& members);
    void Build(Entry& entry, const engine::Mesh& mesh, const std::vector<Member>& members);
    static void Free(Bake& bake);

    InstanceRows& m_rows;
    std::map<Key, Entry> m_entries;
    uint64_t m_period = 1;
    std::vector<float> m_vertices;
    std::vector<uint32_t> m_indices, m_remap;
};

} // namespace bp::platform::gl
