#pragma once
// What the renderer gathers from a scene each frame, shared by its collection and its passes (not
// for use outside the renderer).

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "platform/gl/GlRenderer.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace bp::platform::gl {

// One thing to draw this frame: a sub-mesh of a mesh renderer, or generated geometry.
struct GlRenderer::DrawItem {
    enum class Kind { Mesh, Particles, Trail, Sprite } Type = Kind::Mesh;
    const engine::Component* Source = nullptr;
    const engine::Material* Material = nullptr;
    GpuMesh* Gpu = nullptr;
    int SubMesh = 0;
    size_t Row = 0; // its model and normal matrices in the frame's instance rows
    engine::Matrix4x4 Model;
    engine::Matrix4x4 Normal;
    bool Mirrored = false;
    bool CastShadows = false, ReceiveShadows = true;
    uint64_t CasterKey = 0; // a caster's mesh, sub-mesh and place: equal keys cast the same shadow
    int Queue = engine::Material::kOpaqueQueue;
    int SortingLayer = 0, SortingOrder = 0;
    engine::Vector3 Centre;
    engine::Bounds Bounds;       // the renderer's, in the world
    float Distance = 0;          // squared, from the camera being drawn
    std::vector<float> Vertices; // generated geometry
    std::shared_ptr<const engine::Texture> Fallback;

    // Mesh items with equal keys draw alike but for their matrices: one instanced call can draw
    // them all (the material decides the program, its uniforms and the blend).
    auto BatchKey() const {
        return std::tuple(reinterpret_cast<uintptr_t>(Gpu), SubMesh, reinterpret_cast<uintptr_t>(Material),
                          Mirrored, ReceiveShadows);
    }
};

struct GlRenderer::FrameData {
    std::vector<DrawItem> Items;
    engine::Bounds Casters;
    bool HasCasters = false;
    static constexpr uint64_t kSignatureStart = 1469598103934665603ull;
    uint64_t CasterSignature = kSignatureStart; // FNV-1a over what casts and where

    static void Sign(uint64_t& signature, const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            signature = (signature ^ bytes[i]) * 1099511628211ull;
    }
    void Sign(const void* data, size_t size) { Sign(CasterSignature, data, size); }
};

} // namespace bp::platform::gl
