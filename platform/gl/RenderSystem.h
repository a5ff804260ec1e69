#pragma once
// Puts the GL renderer into the engine's frame: at the render step the scene is drawn into the
// frontend's current target, when the frame is to be drawn at all (engine::Redraw): on a clean
// frame, or while the context is lost, no GL call is made and the frontend presents nothing.
// A frontend with a context for each part of the frame (the browser's scene and interface
// canvases) gives a pass for each, drawn in order. The renderers belong to the frontend and
// outlive each World.

#include "engine/core/Redraw.h"
#include "engine/core/System.h"
#include "platform/gl/GlRenderer.h"

#include <chrono>
#include <functional>
#include <vector>

namespace bp::platform::gl {

class RenderSystem : public engine::System {
public:
    using TargetFn = std::function<RenderTarget()>;
    // A renderer and its target; `enter`, when given, makes the renderer's context current first.
    // An empty target draws nothing and enters nothing.
    struct Pass {
        GlRenderer* Renderer = nullptr;
        TargetFn Target;
        std::function<void()> Enter;
    };

    RenderSystem(GlRenderer& renderer, TargetFn target) : m_passes{{&renderer, std::move(target), {}}} {}
    explicit RenderSystem(std::vector<Pass> passes) : m_passes(std::move(passes)) {}

    void Render(engine::Scene& scene) override {
        m_drew = false;
        m_lastSeconds = 0;
        m_passDrew.assign(m_passes.size(), false);
        if (!engine::Redraw::ThisFrame()) return;
        auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < m_passes.size(); ++i) {
            Pass& pass = m_passes[i];
            // Nothing is drawn while a context is lost: its renderer asks for a frame when it is back.
            if (!pass.Renderer->Ready()) continue;
            const RenderTarget target = pass.Target();
            if (target.Width <= 0 || target.Height <= 0) continue;
            if (pass.Enter) pass.Enter();
            pass.Renderer->Render(scene, target);
            m_passDrew[i] = pass.Renderer->Stats().Drawn;
            m_drew = m_drew || m_passDrew[i];
        }
        if (!m_drew) return;
        m_lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++m_frames;
    }
    // Frames drawn, and whether the last one was (else the picture on screen still holds): drawn
    // when any pass drew into its target.
    long Frames() const { return m_frames; }
    bool Drew() const { return m_drew; }
    bool PassDrew(size_t pass) const { return pass < m_passDrew.size() && m_passDrew[pass]; }
    // Wall time of the last frame's draw calls (the GL driver may finish the work later).
    double LastSeconds() const { return m_lastSeconds; }

private:
    std::vector<Pass> m_passes;
    long m_frames = 0;
    std::vector<bool> m_passDrew;
    bool m_drew = false;
    double m_lastSeconds = 0;
};

} // namespace bp::platform::gl
