#include "app/desktop/DesktopFrontend.h"

#include "app/desktop/UserStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/AttrName.h"
#include "platform/desktop/Paths.h"
#include "platform/gl/RenderScale.h"
#include "platform/openal/OpenAlBackend.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace bp::app {

namespace gl = platform::gl;

DesktopFrontend::DesktopFrontend(PlayOptions options) : m_options(std::move(options)) {
    // The sounds are made while the window and the GL context come up.
    m_sounds = std::async(std::launch::async, SynthesizeGameSounds);
}

bool DesktopFrontend::Start() {
    const bool picture = !m_options.Screenshot.empty();
    platform::WindowOptions w;
    w.Width = m_options.Width;
    w.Height = m_options.Height;
    w.Visible = !picture;
    w.VSync = !m_options.NoVSync;
    w.FitToScreen = !picture && !m_options.SizeGiven;
    std::string why;
    if (!m_window.Open(w, why)) {
        std::fprintf(stderr, "blockpark: cannot open a window: %s\n", why.c_str());
        return false;
    }
    engine::Log::Info("Renderer: " + m_window.ContextDescription());
    if (!m_renderer.Init(m_window.Flavour(), why)) {
        std::fprintf(stderr, "blockpark: the renderer did not start: %s\n", why.c_str());
        return false;
    }
    m_renderer.QuickFirstFrame = !picture;
    std::string regular = platform::FindFont("DejaVuSans.ttf"),
                bold = platform::FindFont("DejaVuSans-Bold.ttf");
    if (regular.empty() || !m_renderer.LoadFont(gl::FontFace::Regular, regular))
        engine::Log::Warning(
            "No UI font (DejaVuSans.ttf beside the program or in the system's fonts): texts are not drawn");
    if (!bold.empty()) m_renderer.LoadFont(gl::FontFace::Bold, bold);

    int width = m_options.Width, height = m_options.Height;
    if (picture) {
        if (!m_offscreen.Create(width, height, why)) {
            std::fprintf(stderr, "blockpark: %s\n", why.c_str());
            return false;
        }
        m_target = m_offscreen.Target();
        // Pictures are drawn with one sample a pixel unless asked, so they are quick and exact.
        if (m_options.Samples > 1 && m_multisample.Create(width, height, why, m_options.Samples)) {
            m_samples = m_options.Samples;
            m_target = m_multisample.Target();
        }
    } else {
        m_window.FramebufferSize(width, height);
        m_target = {0, width, height};
        ChooseSamples();
        Resize(width, height);
        // A machine without a sound card plays silently rather than not at all.
        if (!m_audio.Open(why)) engine::Log::Info("No sound device (" + why + "): playing without sound");
    }

    UseGameSounds(m_sounds.get());
    RegisterSounds();
    GameOptions g;
    // Pictures and measured runs start afresh at their level; play continues the player's game.
    const bool fresh = picture || m_options.Measure;
    g.Store = fresh ? engine::MakeMemorySettingsStore() : OpenUserStore();
    g.Notifications = fresh ? sdk::MakeMemoryNotificationStore() : OpenUserNotifications();
    g.FromNotification = m_options.FromNotification;
    // Events, remote values and the ad networks' settings sit beside the player's settings.
    if (!fresh) g.DataDirectory = UserDataDirectory();
    int level = m_options.Level > 0 ? m_options.Level : (picture ? 1 : 0);
    if (level > 0) g.Store->SetInt(AttrName::LevelNum, level);
    g.ScreenWidth = width;
    g.ScreenHeight = height;
    try {
        m_app = std::make_unique<GameApp>(std::move(g));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockpark: the game could not start: %s\n", e.what());
        return false;
    }
    Install();
    return true;
}

// Smooth edges cost a software rasteriser several times its work a pixel: there one sample a
// pixel, elsewhere four unless asked otherwise; and there the scene is drawn below the window's
// size (the UI at full size), so a busy frame stays in its budget.
void DesktopFrontend::ChooseSamples() {
    const bool software = gl::IsSoftwareRenderer(m_window.ContextDescription());
    int wanted = m_options.Samples > 0 ? m_options.Samples : (software ? 1 : 4);
    GLint most = 0;
    gl::glGetIntegerv(GL_MAX_SAMPLES, &most);
    m_samples = std::max(1, std::min(wanted, int(most)));
    int width = 0, height = 0;
    m_window.FramebufferSize(width, height);
    const float scale =
        m_options.RenderScale > 0 ? m_options.RenderScale : gl::RenderScaleFor(width, height, software);
    // A stretched picture goes into a single-sampled target only.
    m_renderer.RenderScale = m_samples > 1 ? 1.f : scale;
}

// The window's framebuffer, or a multisampled one of its size that is resolved into it.
void DesktopFrontend::Resize(int width, int height) {
    m_target = {0, width, height};
    if (m_samples <= 1) return;
    std::string why;
    if (m_multisample.Create(width, height, why, m_samples)) {
        m_target = m_multisample.Target();
    } else {
        engine::Log::Warning("No multisampled framebuffer (" + why + "): edges are not smoothed");
        m_samples = 1;
    }
}

// Each World (a new one after a restart) gets the renderer and the sound device.
void DesktopFrontend::Install() {
    engine::World& world = m_app->World();
    if (&world == m_installed) return;
    m_installed = &world;
    m_renderSystem = &world.AddSystem<gl::RenderSystem>(m_renderer, [this] { return m_target; });
    platform::UseOpenAl(world, m_audio);
}

int DesktopFrontend::Run() {
    if (!Start()) return 1;
    int status = m_options.Screenshot.empty() ? Play() : Screenshot();
    // The game goes before the device and the context it draws and plays with.
    m_app.reset();
    return status;
}

} // namespace bp::app
