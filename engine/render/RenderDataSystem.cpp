#include "engine/render/RenderDataSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RenderDataSystem::AfterRoutines(Scene& scene) {
    // Simulation calls no game code, so the registry cannot change while it is walked.
    for (ParticleSystem* ps : ParticleSystem::All(&scene)) {
        if (!ps->IsActiveAndEnabled()) continue;
        ps->Simulate(ps->Main.UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

void RenderDataSystem::Render(Scene& scene) {
    double now = Time::GameTime();
    for (TrailRenderer* trail : TrailRenderer::All(&scene)) {
        if (!trail->IsActiveAndEnabled()) continue;
        trail->Record(now);
    }
}

} // namespace engine
