#include "platform/gl/StreamBuffer.h"

#include "platform/gl/GlState.h"

namespace bp::platform::gl {

StreamBuffer::~StreamBuffer() {
    Release();
}

void StreamBuffer::Release() {
    if (m_vao) {
        glDeleteVertexArrays(1, &m_vao);
        state::Forget(); // its name may come back for another vertex array
    }
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    m_vao = m_vbo = 0;
}

void StreamBuffer::Create(std::initializer_list<GLint> sizes) {
    Release();
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    state::BindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    m_vertexFloats = 0;
    for (GLint size : sizes)
        m_vertexFloats += size_t(size);
    size_t offset = 0;
    GLuint attribute = 0;
    for (GLint size : sizes) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute++, size, GL_FLOAT, GL_FALSE, GLsizei(m_vertexFloats * sizeof(float)),
                              BufferOffset(offset));
        offset += size_t(size) * sizeof(float);
    }
}

void StreamBuffer::Draw(const std::vector<float>& vertices, RenderStats& stats) {
    Upload(vertices, stats);
    DrawRange(0, GLsizei(vertices.size() / m_vertexFloats), stats);
}

void StreamBuffer::Upload(const std::vector<float>& vertices, RenderStats& stats) {
    state::BindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    ++stats.Uploads;
}

void StreamBuffer::DrawRange(GLint first, GLsizei count, RenderStats& stats) const {
    state::BindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, first, count);
    ++stats.DrawCalls;
    stats.Triangles += count / 3;
}

} // namespace bp::platform::gl
