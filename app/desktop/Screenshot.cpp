// `blockpark --screenshot FILE`: the game played at a fixed frame step for --after seconds off
// screen, its picture written as a PNG.

#include "app/desktop/DesktopFrontend.h"
#include "app/sim/AutoPlayer.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stb_image_write.h>
#include <vector>

namespace bp::app {

int DesktopFrontend::Screenshot() {
    // A fixed frame step makes the picture the same on every run.
    const double step = 1.0 / 60.0;
    const long frames = std::max(1L, std::lround(m_options.After / step));
    AutoPlayer player;
    for (long i = 0; i < frames; ++i) {
        Install();
        if (m_options.AutoPlay) player.Frame(double(i) * step);
        m_app->Frame(step);
    }
    if (m_samples > 1) m_multisample.ResolveTo(m_offscreen.Target().Framebuffer);
    const platform::gl::RenderTarget picture = m_offscreen.Target();
    std::vector<uint8_t> pixels = platform::gl::ReadPixels(picture);
    if (!stbi_write_png(m_options.Screenshot.c_str(), picture.Width, picture.Height, 4, pixels.data(),
                        picture.Width * 4)) {
        std::fprintf(stderr, "blockpark: cannot write '%s'\n", m_options.Screenshot.c_str());
        return 1;
    }
    engine::Log::Info("Screenshot after " + std::to_string(frames) + " frames: " + m_options.Screenshot);
    return 0;
}

} // namespace bp::app
