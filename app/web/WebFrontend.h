#pragma once
// The game in the browser: the canvas, the renderer and the sound device brought up around the
// game, then one game frame per animation frame of the page. The page (page/index.html) shows a
// loading bar until the first frame and a message when WebGL 2 is missing.

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/RenderSystem.h"
#include "platform/openal/OpenAlDevice.h"
#include "platform/web/WebCanvas.h"

#include <memory>
#include <string>

namespace bp::app {

struct WebOptions {
    int Level = 0;         // ?level=N: start there (and store it as the level reached)
    bool AutoPlay = false; // ?autoplay: the player plays by itself (measuring, demonstrations)
    // ?render-scale=S: the scene at that fraction of the canvas's resolution (the UI at all of
    // it); otherwise chosen from the renderer and the pixel count.
    float RenderScale = -1;
};

class WebFrontend {
public:
    explicit WebFrontend(WebOptions options) : m_options(options) {}
    // False when the game cannot run here; the page has been told why.
    bool Start();
    // One animation frame; `now` in milliseconds.
    void Frame(double now);

    // The game's state as the scenario runner's dump prints it, with the frontend's own figures.
    std::string StateJson();

private:
    void Install();
    void OpenAudio();
    void UpdateScreen();
    void ChooseRenderScale();
    void OnContextLost();
    void OnContextRestored();

    WebOptions m_options;
    platform::WebCanvas m_canvas;
    platform::gl::GlRenderer m_renderer;
    platform::gl::RenderTarget m_target;
    platform::OpenAlDevice m_audio;
    std::unique_ptr<GameApp> m_app;
    engine::World* m_installed = nullptr;
    platform::gl::RenderSystem* m_renderSystem = nullptr;
    bool m_startWorkLeft = false; // the game's FinishStartStep has more to do
    double m_ratio = 0;           // the device pixel ratio the screen was set up for
    long m_contextLosses = 0, m_contextRestores = 0;
    engine::LogCapture m_log;
    double m_start = -1, m_last = 0;
    long m_frames = 0, m_drawn = 0; // animation frames, and those that drew
    // Milliseconds of the game's frame (update and draw calls) over the frames so far.
    double m_workMs = 0, m_drawMs = 0, m_workMaxMs = 0;
};

} // namespace bp::app
