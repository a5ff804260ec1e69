#pragma once
// Keeps the drawable data moving each frame: simulates particle systems after the routines and
// tweens (so they emit from where things now are), and records trail points after LateUpdate.
// At the render step it decides whether the frame is drawn (see Redraw.h): asked for, running
// particles or trails, or the plain data of what is drawn differs from the last drawn frame.

#include "engine/core/System.h"

#include <cstdint>
#include <vector>

namespace engine {

class RenderDataSystem : public System {
public:
    void AfterRoutines(Scene& scene) override;
    void Render(Scene& scene) override;

    // Records what the scene's renderers, cameras and UI hold as plain fields (transform versions,
    // materials, colours, sprites, texts, alphas) into a buffer, replacing what it held: equal
    // records draw the same picture.
    static void Record(const Scene& scene, std::vector<uint64_t>& into);
    // Whether something draws differently each frame while it lasts: live particles, trails.
    static bool Animating(const Scene& scene);
};

} // namespace engine
