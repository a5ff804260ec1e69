#include "platform/gl/Blend.h"

namespace bp::platform::gl {

void BlendState::Set(BlendMode mode) {
    if (m_current == mode) return;
    m_current = mode;
    switch (mode) {
    case BlendMode::Off:
        glDisable(GL_BLEND);
        return;
    // The framebuffer's alpha stays opaque, so a read-back picture is what the screen shows.
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        return;
    case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        return;
    }
}

} // namespace bp::platform::gl
