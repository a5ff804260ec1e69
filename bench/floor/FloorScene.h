#pragma once
// What the two floors (gl_floor.cpp on the desktop, web_floor.cpp in the browser) both draw: the
// lit shader pair, one compiled stage, a unit box in its vertex array, and the camera's
// perspective. Nothing of the game.

#include <GLES3/gl3.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace floorscene {

// Lit per vertex, as the game's pieces are: a directional light, sky and ground ambient.
inline const char* kVertex = R"(#version 300 es
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vLight;
void main() {
    vec3 n = normalize(mat3(uModel) * aNormal);
    float diffuse = max(dot(n, normalize(vec3(-0.75, 1.0, 0.45))), 0.0);
    vLight = mix(vec3(0.24), vec3(0.45), n.y * 0.5 + 0.5) + vec3(0.64, 0.61, 0.56) * diffuse;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";
inline const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vLight;
uniform vec3 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(sqrt(uColor * uColor * vLight), 1.0); }
)";

inline GLuint Compile(GLenum kind, const char* body) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &body, nullptr);
    glCompileShader(s);
    return s;
}

// A unit box: 24 vertices (position, normal), 36 indices.
inline void BoxMesh(std::vector<float>& vertices, std::vector<unsigned short>& indices) {
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        const int a = f / 2, b = (a + 1) % 3, c = (a + 2) % 3;
        const float s = n[f][a];
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        auto base = static_cast<unsigned short>(vertices.size() / 6);
        for (const auto& k : corners) {
            float p[3];
            p[a] = 0.5f * s, p[b] = k[0] * s, p[c] = k[1];
            vertices.insert(vertices.end(), {p[0], p[1], p[2], n[f][0], n[f][1], n[f][2]});
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<unsigned short>(base + i));
    }
}

// The mesh in a vertex array of its own, left bound: positions as attribute 0, normals as 1.
inline void UploadMesh(const std::vector<float>& vertices, const std::vector<unsigned short>& indices) {
    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned short)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    const void* normals = reinterpret_cast<void*>(3 * sizeof(float)); // NOLINT(performance-no-int-to-ptr)
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), normals);
}

// Column-major, looking down -z.
inline void Perspective(float* m, float fovY, float aspect, float nearZ, float farZ) {
    const float f = 1.f / std::tan(fovY / 2);
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = f / aspect, m[5] = f, m[10] = (farZ + nearZ) / (nearZ - farZ), m[11] = -1;
    m[14] = 2 * farZ * nearZ / (nearZ - farZ);
}

} // namespace floorscene
