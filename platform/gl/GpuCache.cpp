#include "platform/gl/GpuCache.h"

#include "platform/gl/GlState.h"

namespace bp::platform::gl {

GpuCache::~GpuCache() {
    Clear();
}

GpuMesh* GpuCache::Mesh(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->VertexCount() == 0) return nullptr;
    auto& entry = m_meshes[mesh.get()];
    // A new mesh at the address of a freed one is a different mesh.
    if (!SameOwner(entry.Source, mesh)) {
        Free(entry.Gpu);
        entry.Source = mesh;
    }
    if (entry.Gpu.Version != mesh->Version()) Upload(*mesh, entry.Gpu);
    return &entry.Gpu;
}

bool GpuCache::BindTexture(const std::shared_ptr<const engine::Texture>& texture) {
    if (!texture) return false;
    auto& entry = m_textures[texture.get()];
    if (!SameOwner(entry.Source, texture)) {
        Free(entry.Gpu);
        entry.Source = texture;
    }
    GpuTexture& gpu = entry.Gpu;
    if (gpu.Version != texture->Version())
        Upload(*texture, gpu);
    else
        state::BindTexture(gpu.Id);
    // Sampler settings may change at any time without a new version; they belong to the texture,
    // so each is given to GL once, and again only when it changes.
    GLint wrap = texture->Wrap == engine::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    bool bilinear = texture->Filter == engine::TextureFilter::Bilinear;
    GLint minFilter = bilinear ? (gpu.HasMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                               : (gpu.HasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    GLint magFilter = bilinear ? GL_LINEAR : GL_NEAREST;
    if (gpu.Wrap != wrap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.Wrap = wrap;
    }
    if (gpu.MinFilter != minFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    if (gpu.MagFilter != magFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    gpu.MinFilter = minFilter;
    gpu.MagFilter = magFilter;
    return true;
}

void GpuCache::Upload(const engine::Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.Vao) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.Vbo);
        glGenBuffers(1, &gpu.Ibo);
    }
    const size_t n = mesh.VertexCount();
    m_scratch.resize(n * kVertexFloats);
    for (size_t i = 0; i < n; ++i)
        WriteVertex(mesh, i, &m_scratch[i * kVertexFloats]);
    std::vector<uint32_t> indices;
    gpu.SubMeshes.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& part = mesh.Indices(s);
        gpu.SubMeshes.push_back({GLsizei(part.size()), indices.size() * sizeof(uint32_t)});
        indices.insert(indices.end(), part.begin(), part.end());
    }
    UploadBuffers(gpu.Vao, gpu.Vbo, gpu.Ibo, m_scratch, indices);
    // The buffers keep their names, so further vertex arrays of the mesh still read them.
    if (gpu.RowArrays.empty()) {
        PointVertexAttributes(gpu.Vbo, gpu.Ibo);
        gpu.RowArrays.push_back({gpu.Vao});
    }
    gpu.Version = mesh.Version();
}

void GpuCache::WriteVertex(const engine::Mesh& mesh, size_t i, float* out) {
    const engine::Vector3 p = mesh.Positions()[i];
    const engine::Vector3 n = i < mesh.Normals().size() ? mesh.Normals()[i] : engine::Vector3::Up();
    const engine::Vector2 uv = i < mesh.Uvs().size() ? mesh.Uvs()[i] : engine::Vector2{};
    const engine::Color c = i < mesh.Colors().size() ? mesh.Colors()[i] : engine::Color::White();
    for (const float f : {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a})
        *out++ = f;
}

void GpuCache::UploadBuffers(GLuint vao, GLuint vbo, GLuint ibo, const std::vector<float>& vertices,
                             const std::vector<uint32_t>& indices) {
    state::BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void GpuCache::PointVertexAttributes(GLuint vbo, GLuint ibo) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    constexpr auto stride = GLsizei(kVertexFloats * sizeof(float));
    const GLint sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, BufferOffset(offset));
        offset += size_t(sizes[a]) * sizeof(float);
    }
}

GLuint GpuCache::AddVertexArray(GpuMesh& mesh) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    state::BindVertexArray(vao);
    PointVertexAttributes(mesh.Vbo, mesh.Ibo);
    mesh.RowArrays.push_back({vao});
    return vao;
}

void GpuCache::Upload(const engine::Texture& texture, GpuTexture& gpu) {
    if (!gpu.Id) glGenTextures(1, &gpu.Id);
    state::BindTexture(gpu.Id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows from the bottom, as GL reads them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    gpu.HasMipmaps = texture.Mipmaps;
    if (gpu.HasMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    gpu.Version = texture.Version();
}

void GpuCache::Free(GpuMesh& gpu) {
    if (gpu.Vao) {
        for (const GpuMesh::RowArray& array : gpu.RowArrays)
            if (array.Vao != gpu.Vao) glDeleteVertexArrays(1, &array.Vao);
        glDeleteVertexArrays(1, &gpu.Vao);
        glDeleteBuffers(1, &gpu.Vbo);
        glDeleteBuffers(1, &gpu.Ibo);
        state::Forget();
    }
    gpu = GpuMesh{};
}

void GpuCache::Free(GpuTexture& gpu) {
    if (gpu.Id) {
        glDeleteTextures(1, &gpu.Id);
        state::Forget();
    }
    gpu = GpuTexture{};
}

void GpuCache::Sweep() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();)
        if (it->second.Source.expired()) {
            // Must come before the erase: the entry has no destructor that deletes GL objects.
            Free(it->second.Gpu);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    for (auto it = m_textures.begin(); it != m_textures.end();)
        if (it->second.Source.expired()) {
            Free(it->second.Gpu);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
}

void GpuCache::Clear() {
    if (!glDeleteBuffers) return; // no context was ever made
    for (auto& [key, entry] : m_meshes)
        Free(entry.Gpu);
    for (auto& [key, entry] : m_textures)
        Free(entry.Gpu);
    m_meshes.clear();
    m_textures.clear();
}

} // namespace bp::platform::gl
