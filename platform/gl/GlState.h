#pragma once
// The GL bindings the renderer changes most, remembered on the CPU so that a call setting what is
// already set is not made: each call costs the driver a validation, and in a browser a trip to
// another process. Every program, vertex array and 2D texture binding of the renderer goes
// through here; Forget() when other code may have changed them (at the start of each frame) and
// when one of those objects is deleted (its name may come back for a new one).

#include "platform/gl/GlApi.h"

namespace bp::platform::gl::state {

void UseProgram(GLuint program);
void BindVertexArray(GLuint vao);
void ActiveTexture(GLenum unit);  // GL_TEXTURE0 + n, n < 4
void BindTexture(GLuint texture); // GL_TEXTURE_2D on the active unit
void FrontFace(GLenum mode);
void Forget();

} // namespace bp::platform::gl::state
