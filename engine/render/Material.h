#pragma once
// How a surface is drawn: colour, main texture with offset and scale, the kind of shader and the
// render queue. Materials are shared between renderers; Renderer::GetMaterial makes a renderer
// its own copy.

#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

enum class ShaderKind {
    Lit,         // opaque, lit by the scene light
    Unlit,       // opaque, colour × texture as is
    Transparent, // alpha blended, unlit
    Additive,    // added onto what is behind (glows, sparks)
};

class Material {
public:
    // Queues: opaque things draw first, in ascending queue; from this queue on, back to front.
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    std::string Name;
    ShaderKind Shader = ShaderKind::Lit;
    engine::Color Color = engine::Color::White();
    std::shared_ptr<const Texture> MainTexture; // null: colour only
    Vector2 MainTextureOffset{0, 0};
    Vector2 MainTextureScale{1, 1};
    // How much of the lit shader's faint highlight towards the camera the surface shows: 0 for a
    // matte one, whose colour in full light is then the same everywhere on a flat face.
    float Specular = 1;

    Material() = default;
    explicit Material(ShaderKind shader, const engine::Color& color = engine::Color::White(),
                      std::string name = {})
        : Name(std::move(name)), Shader(shader), Color(color) {}

    static std::shared_ptr<Material>
    Create(ShaderKind shader, const engine::Color& color = engine::Color::White(), std::string name = {}) {
        return std::make_shared<Material>(shader, color, std::move(name));
    }

    // The queue the shader kind implies (opaque 2000, transparent and additive 3000) unless one
    // was set.
    int RenderQueue() const;
    // A negative queue goes back to the shader's own.
    void SetRenderQueue(int queue) { m_renderQueue = queue < 0 ? -1 : queue; }
    bool IsTransparent() const { return RenderQueue() >= kTransparentQueue; }

    // A copy that can be changed on its own, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    int m_renderQueue = -1;
};

} // namespace engine
