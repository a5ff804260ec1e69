#pragma once
// Puts the GL renderer into the engine's frame: at the render step the scene is drawn into the
// frontend's current target, when the frame is to be drawn at all (engine::Redraw): on a clean
// frame, or while the context is lost, no GL call is made and the frontend presents nothing.
// The renderer belongs to the frontend and outlives each World.

#include "engine/core/Redraw.h"
#include "engine/core/System.h"
#include "platform/gl/GlRenderer.h"

#include <chrono>
#include <functional>

namespace bp::platform::gl {

class RenderSystem : public engine::System {
public:
    using TargetFn = std::function<RenderTarget()>;

    RenderSystem(GlRenderer& renderer, TargetFn target) : m_renderer(renderer), m_target(std::move(target)) {}

    void Render(engine::Scene& scene) override {
        // Nothing is drawn while the context is lost: the renderer asks for a frame when it is back.
        m_drew = engine::Redraw::ThisFrame() && m_renderer.Ready();
        if (!m_drew) {
            m_lastSeconds = 0;
            return;
        }
        auto start = std::chrono::steady_clock::now();
        m_renderer.Render(scene, m_target());
        m_lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++m_frames;
    }
    // Frames drawn, and whether the last one was (else the picture on screen still holds).
    long Frames() const { return m_frames; }
    bool Drew() const { return m_drew; }
    // Wall time of the last frame's draw calls (the GL driver may finish the work later).
    double LastSeconds() const { return m_lastSeconds; }

private:
    GlRenderer& m_renderer;
    TargetFn m_target;
    long m_frames = 0;
    bool m_drew = false;
    double m_lastSeconds = 0;
};

} // namespace bp::platform::gl
