/*
 * Compiles a vertex and a fragment body, links them, and looks uniforms up by name. Build does all
 * its work on a new program and takes it over only once linking has succeeded, so Uniform and Use
 * have a program to work with only after a successful Build.
 */
#include "platform/gl/ShaderProgram.h"

#include <vector>

namespace bp::platform::gl {

namespace {

// GLSL wants the version line first, so a body must not bring its own. ES fragment shaders have no
// default precision for floats or shadow samplers.
std::string Prelude(GlFlavour flavour) {
    if (flavour == GlFlavour::Es3)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Returns 0 on failure, with the shader already deleted and `error` filled.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length may be 0; one byte is kept for the terminator.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program && glDeleteProgram) glDeleteProgram(m_program);
}

bool ShaderProgram::Build(GlFlavour flavour, std::string_view vertex, std::string_view fragment,
                          std::initializer_list<const char*> attributes, std::string& error) {
    std::string prelude = Prelude(flavour);
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + std::string(vertex), error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + std::string(fragment), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    GLuint location = 0;
    // Bindings take effect only at the link that follows. {"aPosition", "aUv", "aColor"} get 0, 1
    // and 2, the numbering StreamBuffer::Create uses.
    for (const char* name : attributes)
        glBindAttribLocation(program, location++, name);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    // A failed build leaves the earlier program and its locations usable. Locations belong to one
    // program, so the cache is emptied with it.
    if (m_program) glDeleteProgram(m_program);
    m_program = program;
    m_uniforms.clear();
    return true;
}

// A missing name is cached as -1 too, so GL is asked once per name.
GLint ShaderProgram::Uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(m_program, name);
    m_uniforms.emplace(name, location);
    return location;
}

} // namespace bp::platform::gl
