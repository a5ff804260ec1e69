// `blockpark --screenshot FILE`: the game played at a fixed frame step for --after seconds off
// screen, then an optional scenario script on the same game, its picture written as a PNG; the
// script runner that --script uses for pictures and measured runs.

#include "app/desktop/DesktopFrontend.h"
#include "app/sim/AutoPlayer.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "fileio/SmallFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stb_image_write.h>
#include <vector>

namespace bp::app {

int DesktopFrontend::RunScript(double step, const std::function<void()>& afterFrame) {
    if (m_options.Script.empty()) return 0;
    const fileio::SmallFile file = fileio::ReadSmallFile(m_options.Script, ScenarioRunner::kMaxScriptBytes);
    if (!file.Read()) {
        std::fprintf(stderr, "blockpark: the script '%s' %s\n", m_options.Script.c_str(),
                     file.Problem.c_str());
        return 2;
    }
    std::istringstream script(file.Text);
    ScenarioRunner runner(
        *m_app,
        [&] {
            Install();
            m_app->Frame(step);
            afterFrame();
        },
        1.0 / step);
    return runner.Run(script, std::cout, std::cerr) == 0 ? 0 : 2;
}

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
    // A scripted picture: the script's taps, clicks and waits play on the same game, drawn.
    if (int status = RunScript(step, [] {}); status != 0) return status;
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
