#pragma once
// The game on the desktop: the window, the renderer and the sound device brought up around the
// game, then either the play loop (PlayLoop.cpp) or a picture after a fixed number of frames
// (Screenshot.cpp).

#include "app/GameApp.h"
#include "app/audio/GameSounds.h"
#include "app/desktop/PlayOptions.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"
#include "platform/gl/RenderSystem.h"
#include "platform/openal/OpenAlDevice.h"

#include <functional>
#include <future>
#include <memory>

namespace bp::app {

class DesktopFrontend {
public:
    explicit DesktopFrontend(PlayOptions options);
    // Answers the exit status.
    int Run();

private:
    bool Start();
    void Install();
    void ChooseSamples();
    void Resize(int width, int height);
    int Play();
    int Screenshot();
    // Plays the --script file on the game at a fixed step, `afterFrame` after each frame; answers
    // 0, or 2 when the script cannot be read or has an error (said on standard error).
    int RunScript(double step, const std::function<void()>& afterFrame);

    PlayOptions m_options;
    platform::DesktopWindow m_window;
    platform::gl::GlRenderer m_renderer;
    platform::gl::OffscreenTarget m_offscreen;
    platform::gl::OffscreenTarget m_multisample;
    int m_samples = 1;
    platform::gl::RenderTarget m_target;
    platform::OpenAlDevice m_audio;
    std::future<GameSoundSet> m_sounds;
    std::unique_ptr<GameApp> m_app;
    engine::World* m_installed = nullptr;
    platform::gl::RenderSystem* m_renderSystem = nullptr;
};

} // namespace bp::app
