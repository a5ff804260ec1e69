#pragma once
// The game in the browser: the canvas, the renderer and the sound device brought up around the
// game, then one game frame per animation frame of the page. The page (page/index.html) shows a
// loading bar until the first frame and a message when WebGL 2 is missing. Where the scene is
// drawn below the screen's resolution, it goes straight into a canvas of its size, which the
// browser's compositor stretches over the page for nothing, and the interface into a canvas of
// the full size laid over it, in a context of its own, drawn only when it changed.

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
    // The canvases sized, shown and given their part of the frame for the render scale.
    void SplitCanvases();
    // The interface's canvas and its renderer, made the first time they are needed; false when
    // the browser gives it no context (the interface then goes into the scene's canvas).
    bool OpenInterfaceCanvas();
    // A context lost or back: `context` made current so that its renderer's deletes or its new
    // objects go to it, not to the other canvas's.
    void OnContextLost(platform::WebGlContext& context, platform::gl::GlRenderer& renderer, long& losses);
    void OnContextRestored(platform::WebGlContext& context, platform::gl::GlRenderer& renderer,
                           long& restores);

    WebOptions m_options;
    platform::WebCanvas m_canvas;
    platform::gl::GlRenderer m_renderer; // the scene's canvas: the whole frame, or the scene alone
    platform::gl::RenderTarget m_target; // the screen, at its full size
    platform::WebGlContext m_interfaceCanvas{"#interface"};
    platform::gl::GlRenderer m_interfaceRenderer;
    bool m_interfaceTried = false, m_interfaceOpen = false; // the canvas and its renderer started
    bool m_split = false; // the scene and the interface in canvases of their own
    float m_renderScale = 1;
    platform::gl::RenderTarget m_sceneTarget; // the scene's canvas's drawing buffer
    platform::OpenAlDevice m_audio;
    std::unique_ptr<GameApp> m_app;
    engine::World* m_installed = nullptr;
    platform::gl::RenderSystem* m_renderSystem = nullptr;
    bool m_startWorkLeft = false; // the game's FinishStartStep has more to do
    double m_ratio = 0;           // the device pixel ratio the screen was set up for
    long m_contextLosses = 0, m_contextRestores = 0, m_interfaceLosses = 0, m_interfaceRestores = 0;
    engine::LogCapture m_log;
    double m_start = -1, m_last = 0;
    long m_frames = 0, m_drawn = 0; // animation frames, and those that drew
    long m_sceneDrawn = 0, m_interfaceDrawn = 0;
    // Milliseconds of the game's frame (update and draw calls) over the frames so far.
    double m_workMs = 0, m_drawMs = 0, m_workMaxMs = 0;
};

} // namespace bp::app
