/*
 * Holds the function pointers behind the gl names and fills them through the caller's loader. They
 * start null, so LoadGl must succeed before any GL call is made.
 */
#include "platform/gl/GlApi.h"

namespace bp::platform::gl {

#define BP_GL_DEFINE(type, name) type name = nullptr;
BP_GL_FUNCTIONS(BP_GL_DEFINE)
#undef BP_GL_DEFINE

bool LoadGl(GlProcLoader loader, const char** missing) {
    // With no loader, `missing` is left untouched.
    if (!loader) return false;
    bool ok = true;
    // The arguments are a type and a name, which cannot take parentheses.
    // NOLINTBEGIN(bugprone-macro-parentheses)
#define BP_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(loader(#name));                                                            \
    if (!name && ok) {                                                                                       \
        ok = false;                                                                                          \
        if (missing) *missing = #name;                                                                       \
    }
    // A failure does not stop the loading: later pointers are still filled, and only the first
    // absent name is reported.
    BP_GL_FUNCTIONS(BP_GL_LOAD)
#undef BP_GL_LOAD
    // NOLINTEND(bugprone-macro-parentheses)
    return ok;
}

} // namespace bp::platform::gl
