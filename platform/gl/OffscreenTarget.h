#pragma once
// A framebuffer of its own (colour and depth) to render into without a visible window, or with
// several samples a pixel to smooth edges before it is resolved into the window, or below the
// window's size to be stretched over it (a texture, drawn by the renderer); and the read-back
// of a framebuffer's pixels as top-down RGBA rows (what a PNG file holds).

#include "platform/gl/GlApi.h"
#include "platform/gl/RenderTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bp::platform::gl {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // samples 0: one sample a pixel (what can be read back, or drawn from as a texture); depth
    // false: colour only, for pictures drawn with no depth test.
    bool Create(int width, int height, std::string& error, int samples = 0, bool depth = true);
    RenderTarget Target() const { return {m_framebuffer, m_width, m_height}; }
    int Samples() const { return m_samples; }
    // Averages the samples into another framebuffer of the same size (0: the window).
    void ResolveTo(GLuint framebuffer) const;
    // A single-sampled target's colour as a texture with a bilinear filter; 0 when multisampled.
    GLuint ColourTexture() const { return m_texture; }
    // Deletes the framebuffer and its attachments; the target is then 0 × 0 until made again.
    void Release();

private:
    GLuint m_framebuffer = 0, m_color = 0, m_texture = 0, m_depth = 0;
    int m_width = 0, m_height = 0, m_samples = 0;
};

// The target's pixels, first row at the top, alpha forced opaque unless `withAlpha` (a picture
// of its own, to be laid over another).
std::vector<uint8_t> ReadPixels(const RenderTarget& target, bool withAlpha = false);

} // namespace bp::platform::gl
