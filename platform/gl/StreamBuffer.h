#pragma once
// Triangles whose vertices are written anew for every frame (effects, UI): one vertex array whose
// attributes are runs of floats, uploaded as a stream and drawn at once or in ranges.

#include "platform/gl/GlApi.h"
#include "platform/gl/GlState.h"
#include "platform/gl/RenderTypes.h"

#include <initializer_list>
#include <vector>

namespace bp::platform::gl {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Attribute i (from 0) takes the next sizes[i] floats of a vertex.
    void Create(std::initializer_list<GLint> sizes);
    void Release();
    void Bind() const { state::BindVertexArray(m_vao); }
    // Uploads the vertices and draws them as triangles, counted in `stats`.
    void Draw(const std::vector<float>& vertices, RenderStats& stats);
    // The vertices uploaded for the draws that follow; then `count` of them from `first` (in
    // vertices) drawn as triangles. The buffer is left bound.
    void Upload(const std::vector<float>& vertices, RenderStats& stats);
    void DrawRange(GLint first, GLsizei count, RenderStats& stats) const;
    size_t VertexFloats() const { return m_vertexFloats; }

private:
    GLuint m_vao = 0, m_vbo = 0;
    size_t m_vertexFloats = 0;
};

} // namespace bp::platform::gl
