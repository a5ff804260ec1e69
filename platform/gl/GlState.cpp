#include "platform/gl/GlState.h"

#include <array>

namespace bp::platform::gl::state {

namespace {

constexpr GLuint kUnknown = ~GLuint(0);

struct Bindings {
    GLuint program = kUnknown, vao = kUnknown;
    GLenum unit = kUnknown, frontFace = kUnknown;
    std::array<GLuint, 4> textures{kUnknown, kUnknown, kUnknown, kUnknown};
};

// One GL context per process (the window's, or the page's canvas).
Bindings g_bound;

} // namespace

void UseProgram(GLuint program) {
    if (g_bound.program == program) return;
    glUseProgram(program);
    g_bound.program = program;
}

void BindVertexArray(GLuint vao) {
    if (g_bound.vao == vao) return;
    glBindVertexArray(vao);
    g_bound.vao = vao;
}

void ActiveTexture(GLenum unit) {
    if (g_bound.unit == unit) return;
    glActiveTexture(unit);
    g_bound.unit = unit;
}

void BindTexture(GLuint texture) {
    const GLenum index = g_bound.unit - GL_TEXTURE0;
    if (index < g_bound.textures.size() && g_bound.textures[index] == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    if (index < g_bound.textures.size()) g_bound.textures[index] = texture;
}

void FrontFace(GLenum mode) {
    if (g_bound.frontFace == mode) return;
    glFrontFace(mode);
    g_bound.frontFace = mode;
}

void Forget() {
    g_bound = Bindings{};
}

} // namespace bp::platform::gl::state
