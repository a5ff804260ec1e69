#pragma once
// Puts the GL renderer into the engine's frame: at the render step the scene is drawn into the
// frontend's current target. The renderer belongs to the frontend and outlives each World.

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
        auto start = std::chrono::steady_clock::now();
        m_renderer.Render(scene, m_target());
        m_lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++m_frames;
    }
    long Frames() const { return m_frames; }
    // Wall time of the last frame's draw calls (the GL driver may finish the work later).
    double LastSeconds() const { return m_lastSeconds; }

private:
    GlRenderer& m_renderer;
    TargetFn m_target;
    long m_frames = 0;
    double m_lastSeconds = 0;
};

} // namespace bp::platform::gl
