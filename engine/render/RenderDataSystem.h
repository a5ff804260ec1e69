#pragma once
// Keeps the drawable data moving each frame: simulates particle systems after the routines and
// tweens (so they emit from where things now are), and records trail points after LateUpdate.

#include "engine/core/System.h"

namespace engine {

class RenderDataSystem : public System {
public:
    void AfterRoutines(Scene& scene) override;
    void Render(Scene& scene) override;
};

} // namespace engine
