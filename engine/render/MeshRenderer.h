#pragma once
// Draws a mesh with its transform: sub-mesh i with material slot i (slots past the last sub-mesh
// draw the last sub-mesh again, as an extra pass).

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer : public Renderer, public Listed<MeshRenderer> {
public:
    std::shared_ptr<const engine::Mesh> Mesh;
    bool CastShadows = true;
    bool ReceiveShadows = true;

    // Every mesh renderer in creation order (the backend filters with IsVisible()).

    // Which sub-mesh material slot `materialIndex` draws; -1 without a mesh.
    int SubMeshFor(int materialIndex) const;
    // The mesh's bounds carried into world space (a box around the moved box).
    Bounds WorldBounds() const;
};

} // namespace engine
