#include "platform/gl/OffscreenTarget.h"

#include "platform/gl/GlState.h"

#include <cstring>

namespace bp::platform::gl {

OffscreenTarget::~OffscreenTarget() {
    Release();
}

void OffscreenTarget::Release() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_color) glDeleteRenderbuffers(1, &m_color);
    if (m_texture) {
        glDeleteTextures(1, &m_texture);
        state::Forget(); // its name may come back for another texture
    }
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_texture = m_depth = 0;
    m_width = m_height = m_samples = 0;
}

bool OffscreenTarget::Create(int width, int height, std::string& error, int samples, bool depth) {
    Release();
    m_width = width;
    m_height = height;
    m_samples = samples;
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (samples > 0) {
        glGenRenderbuffers(1, &m_color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    } else {
        glGenTextures(1, &m_texture);
        state::BindTexture(m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

void OffscreenTarget::ResolveTo(GLuint framebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Source and destination rectangles are equal because GL cannot scale while resolving samples.
    // Depth is not copied.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

std::vector<uint8_t> ReadPixels(const RenderTarget& target, bool withAlpha) {
    const size_t w = size_t(target.Width), h = size_t(target.Height), row = w * 4;
    std::vector<uint8_t> bottomUp(row * h), out(row * h);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (size_t y = 0; y < h; ++y)
        std::memcpy(&out[y * row], &bottomUp[(h - 1 - y) * row], row);
    if (withAlpha) return out;
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return out;
}

} // namespace bp::platform::gl
