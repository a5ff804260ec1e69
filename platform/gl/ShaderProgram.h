#pragma once
// A linked GLSL program built from one body for both GLSL ES 3.00 and GLSL 3.30: the version
// line and precision statements are prepended for the context's flavour.

#include "platform/gl/GlApi.h"
#include "platform/gl/GlState.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bp::platform::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Attribute locations are bound by name in order (0, 1, ...) before linking. On failure
    // `error` holds the compiler's or linker's log.
    bool Build(GlFlavour flavour, std::string_view vertex, std::string_view fragment,
               std::initializer_list<const char*> attributes, std::string& error);

    // Deletes the program (a lost context ignores the call); Build makes it again.
    void Release();

    GLuint Id() const { return m_program; }
    void Use() const { state::UseProgram(m_program); }
    // -1 when the program has no such uniform (or the compiler removed it).
    GLint Uniform(const char* name);
    // Sets a float uniform (a vector of 1 to 4, or a 4 × 4 matrix of 16) of this program, unless
    // it already holds these values: the program keeps what it was given, and every call costs the
    // driver a validation, in a browser a trip to another process. A value sent makes this the
    // program in use.
    void Set(GLint location, std::initializer_list<float> values);
    void SetMatrix(GLint location, const float* columns);

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
    // What each float uniform was last set to, by location: [0] holds the count.
    std::unordered_map<GLint, std::array<float, 17>> m_values;
    // True when the uniform at `location` holds other values than these, which it now keeps.
    bool Changes(GLint location, const float* values, size_t count);
};

} // namespace bp::platform::gl
