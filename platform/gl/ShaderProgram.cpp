#include "platform/gl/ShaderProgram.h"

#include <algorithm>
#include <optional>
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

// The driver's message when a shader's compile or a program's link failed (`status`), read through
// that object's own pair of calls; none when it succeeded.
template <class GetIv, class GetLog>
std::optional<std::string> Failure(GLuint object, GLenum status, GetIv getiv, GetLog getLog) {
    GLint ok = 0;
    getiv(object, status, &ok);
    if (ok) return std::nullopt;
    GLint length = 0;
    getiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    getLog(object, GLsizei(log.size()), nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    if (auto failure = Failure(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog)) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + *failure;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

void ShaderProgram::Release() {
    if (m_program && glDeleteProgram) {
        glDeleteProgram(m_program);
        state::Forget();
    }
    m_program = 0;
    m_uniforms.clear();
    m_values.clear();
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
    for (const char* name : attributes)
        glBindAttribLocation(program, location++, name);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (auto failure = Failure(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog)) {
        error = "link: " + *failure;
        glDeleteProgram(program);
        return false;
    }
    if (m_program) glDeleteProgram(m_program);
    m_program = program;
    m_uniforms.clear();
    m_values.clear();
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

bool ShaderProgram::Changes(GLint location, const float* values, size_t count) {
    std::array<float, 17>& held = m_values[location];
    if (held[0] == float(count) && std::equal(values, values + count, held.begin() + 1)) return false;
    held[0] = float(count);
    std::copy(values, values + count, held.begin() + 1);
    return true;
}

void ShaderProgram::Set(GLint location, std::initializer_list<float> values) {
    if (location < 0 || values.size() == 0 || values.size() > 4 ||
        !Changes(location, values.begin(), values.size()))
        return;
    Use();
    const float* v = values.begin();
    switch (values.size()) {
    case 1:
        glUniform1f(location, v[0]);
        break;
    case 2:
        glUniform2f(location, v[0], v[1]);
        break;
    case 3:
        glUniform3f(location, v[0], v[1], v[2]);
        break;
    default:
        glUniform4f(location, v[0], v[1], v[2], v[3]);
        break;
    }
}

void ShaderProgram::SetMatrix(GLint location, const float* columns) {
    if (location < 0 || !Changes(location, columns, 16)) return;
    Use();
    glUniformMatrix4fv(location, 1, GL_FALSE, columns);
}

} // namespace bp::platform::gl
