#include "platform/gl/InstanceRows.h"

#include "platform/gl/GlState.h"

#include <algorithm>

namespace bp::platform::gl {

std::string InstanceRows::Defines() {
    return "#define MODEL_LOCATION " + std::to_string(kModelLocation) + "\n#define NORMAL_LOCATION " +
           std::to_string(kNormalLocation) + "\n";
}

InstanceRows::~InstanceRows() {
    Release();
}

void InstanceRows::Release() {
    for (GLuint* buffer : {&m_buffer, &m_identity}) {
        if (*buffer && glDeleteBuffers) glDeleteBuffers(1, buffer);
        *buffer = 0;
    }
}

size_t InstanceRows::Add(const engine::Matrix4x4& model, const engine::Matrix4x4& normal) {
    const size_t row = Count();
    Append(m_rows, model, normal);
    return row;
}

void InstanceRows::Append(std::vector<float>& rows, const engine::Matrix4x4& model,
                          const engine::Matrix4x4& normal) {
    rows.insert(rows.end(), std::begin(model.m), std::end(model.m));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            rows.push_back(normal.At(r, c));
}

void InstanceRows::Upload() {
    if (!m_buffer) glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_rows.size() * sizeof(float)), m_rows.data(), GL_STREAM_DRAW);
}

void InstanceRows::Bind(GpuCache& cache, GpuMesh& mesh, size_t row) {
    if (mesh.RowArrays.empty()) return; // never uploaded
    auto it = std::find_if(mesh.RowArrays.begin(), mesh.RowArrays.end(),
                           [row](const GpuMesh::RowArray& a) { return a.Row == row; });
    if (it == mesh.RowArrays.end())
        it = std::find_if(mesh.RowArrays.begin(), mesh.RowArrays.end(),
                          [](const GpuMesh::RowArray& a) { return a.Row == GpuMesh::kNoRow; });
    GpuMesh::RowArray* use = nullptr;
    if (it != mesh.RowArrays.end()) {
        use = &*it;
        state::BindVertexArray(use->Vao);
    } else if (mesh.RowArrays.size() < kArraysPerMesh) {
        cache.AddVertexArray(mesh); // and binds it
        use = &mesh.RowArrays.back();
    } else {
        use = &*std::min_element(
            mesh.RowArrays.begin(), mesh.RowArrays.end(),
            [](const GpuMesh::RowArray& a, const GpuMesh::RowArray& b) { return a.LastUse < b.LastUse; });
        state::BindVertexArray(use->Vao);
    }
    use->LastUse = ++m_binds;
    Point(*use, row);
}

void InstanceRows::Point(GpuMesh::RowArray& array, size_t row) {
    if (array.Row == row) return;
    PointAt(m_buffer, row * size_t(kRowBytes), array.Row == GpuMesh::kNoRow);
    array.Row = row;
}

void InstanceRows::PointAtIdentity() {
    if (!m_identity) {
        std::vector<float> row;
        Append(row, engine::Matrix4x4::Identity(), engine::Matrix4x4::Identity());
        glGenBuffers(1, &m_identity);
        glBindBuffer(GL_ARRAY_BUFFER, m_identity);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(row.size() * sizeof(float)), row.data(), GL_STATIC_DRAW);
    }
    PointAt(m_identity, 0, true);
}

void InstanceRows::PointAt(GLuint buffer, size_t base, bool first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, kRowBytes,
                              BufferOffset(base + size_t(c) * 4 * sizeof(float)));
        if (first) {
            glEnableVertexAttribArray(kModelLocation + c);
            glVertexAttribDivisor(kModelLocation + c, 1);
        }
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, kRowBytes,
                              BufferOffset(base + (16 + size_t(c) * 3) * sizeof(float)));
        if (first) {
            glEnableVertexAttribArray(kNormalLocation + c);
            glVertexAttribDivisor(kNormalLocation + c, 1);
        }
    }
}

void InstanceRows::SetIdentity() {
    auto one = [](GLuint c, GLuint r) { return c == r ? 1.f : 0.f; };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(kModelLocation + c, one(c, 0), one(c, 1), one(c, 2), one(c, 3));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib4f(kNormalLocation + c, one(c, 0), one(c, 1), one(c, 2), 1);
}

} // namespace bp::platform::gl
