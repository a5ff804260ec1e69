#include "platform/gl/BakedBatches.h"

#include "platform/gl/GlState.h"
#include "platform/gl/GpuCache.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace bp::platform::gl {

namespace {
constexpr size_t kMatrixFloats = 16;
constexpr uint32_t kUnused = ~uint32_t(0);
} // namespace

BakedBatches::~BakedBatches() {
    Release();
}

bool BakedBatches::Holds(const Entry& entry, const std::shared_ptr<const engine::Mesh>& mesh, int subMesh,
                         const std::vector<Member>& members) {
    // A mesh made anew at a freed one's address may carry its version: the owner tells them apart.
    if (!SameOwner(entry.Mesh, mesh) || entry.Version != mesh->Version() || entry.SubMesh != subMesh ||
        entry.Models.size() != members.size() * kMatrixFloats)
        return false;
    // Equal values give equal products (a matrix holding a NaN never holds still, and is drawn
    // instanced).
    for (size_t i = 0; i < members.size(); ++i)
        if (!std::equal(std::begin(members[i].Model->m), std::end(members[i].Model->m),
                        entry.Models.begin() + std::ptrdiff_t(i * kMatrixFloats)))
            return false;
    return true;
}

const BakedBatches::Bake* BakedBatches::Find(const Key& key, const std::shared_ptr<const engine::Mesh>& mesh,
                                             int subMesh, const std::vector<Member>& members, bool& baked) {
    baked = false;
    if (!mesh || members.empty()) return nullptr;
    Entry& entry = m_entries[key];
    const bool again = entry.Seen == m_period; // another camera of the same mask, this frame
    entry.Seen = m_period;
    if (!Holds(entry, mesh, subMesh, members)) {
        entry.Gpu.Count = 0; // its buffers are filled again by the next bake
        entry.Mesh = mesh;
        entry.Version = mesh->Version();
        entry.SubMesh = subMesh;
        entry.Models.clear();
        for (const Member& member : members)
            entry.Models.insert(entry.Models.end(), std::begin(member.Model->m), std::end(member.Model->m));
        entry.StillFrames = 0;
        entry.Declined = false;
        return nullptr;
    }
    if (entry.Gpu.Count > 0) return &entry.Gpu;
    if (entry.Declined) return nullptr;
    if (!again) ++entry.StillFrames;
    if (entry.StillFrames < kStillFrames) return nullptr;
    Build(entry, *mesh, members);
    baked = entry.Gpu.Count > 0;
    return baked ? &entry.Gpu : nullptr;
}

void BakedBatches::Build(Entry& entry, const engine::Mesh& mesh, const std::vector<Member>& members) {
    // Only the vertices the sub-mesh uses, each once a copy.
    const std::vector<uint32_t>& indices = mesh.Indices(entry.SubMesh);
    m_remap.assign(mesh.VertexCount(), kUnused);
    std::vector<uint32_t> used;
    for (const uint32_t i : indices) {
        if (i >= m_remap.size()) {
            entry.Declined = true;
            return;
        }
        if (m_remap[i] == kUnused) {
            m_remap[i] = uint32_t(used.size());
            used.push_back(i);
        }
    }
    if (used.empty() || used.size() * members.size() > kMaxVertices) {
        entry.Declined = true;
        return;
    }
    constexpr size_t stride = GpuCache::kVertexFloats;
    m_vertices.resize(used.size() * members.size() * stride);
    m_indices.clear();
    m_indices.reserve(indices.size() * members.size());
    float* out = m_vertices.data();
    for (size_t k = 0; k < members.size(); ++k) {
        const engine::Matrix4x4& model = *members[k].Model;
        const engine::Matrix4x4& normal = *members[k].Normal;
        for (const uint32_t i : used) {
            GpuCache::WriteVertex(mesh, i, out);
            // The shaders' own products: the model matrix for the position, the normal matrix's
            // upper 3 x 3 for the normal (normalised where it is used, as an instance's is).
            const engine::Vector3 p = model.MultiplyPoint3x4({out[0], out[1], out[2]});
            const engine::Vector3 n = normal.MultiplyVector({out[3], out[4], out[5]});
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
            out[3] = n.x, out[4] = n.y, out[5] = n.z;
            out += stride;
        }
        const auto base = uint32_t(k * used.size());
        for (const uint32_t i : indices)
            m_indices.push_back(base + m_remap[i]);
    }
    Bake& bake = entry.Gpu;
    const bool fresh = bake.Vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &bake.Vao);
        glGenBuffers(1, &bake.Vbo);
        glGenBuffers(1, &bake.Ibo);
    }
    GpuCache::UploadBuffers(bake.Vao, bake.Vbo, bake.Ibo, m_vertices, m_indices);
    if (fresh) {
        GpuCache::PointVertexAttributes(bake.Vbo, bake.Ibo);
        m_rows.PointAtIdentity();
    }
    bake.Count = GLsizei(m_indices.size());
}

void BakedBatches::Sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();)
        if (it->second.Seen != m_period) {
            Free(it->second.Gpu);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    ++m_period;
}

void BakedBatches::Release() {
    for (auto& [key, entry] : m_entries)
        Free(entry.Gpu);
    m_entries.clear();
}

void BakedBatches::Free(Bake& bake) {
    if (bake.Vao && glDeleteBuffers) {
        glDeleteVertexArrays(1, &bake.Vao);
        glDeleteBuffers(1, &bake.Vbo);
        glDeleteBuffers(1, &bake.Ibo);
        state::Forget();
    }
    bake = {};
}

} // namespace bp::platform::gl
