#pragma once
// Draws what the engine holds: for every camera, in depth order, the mesh renderers (lit with one
// directional light and a soft shadow map), sprites, trails and particles, opaque first by render
// queue and near to far, then the see-through ones far to near; the UI canvases on top.
// Needs a current OpenGL ES 3.0 (or desktop 3.3 core) context with the entry points loaded.

#include "engine/math/Quaternion.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GpuCache.h"
#include "platform/gl/ShaderProgram.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class Image;
class Label;
class Material;
class Scene;
class Texture;
} // namespace engine

namespace bp::platform::gl {

struct LightSettings {
    // The way the light travels: from the upper left and a little from behind the board, about
    // 50° up, so every raised piece throws a short shadow to its right.
    engine::Vector3 Direction{0.75f, -1.0f, -0.45f};
    engine::Color LightColor{0.64f, 0.61f, 0.56f, 1};
    engine::Color SkyColor{0.42f, 0.45f, 0.50f, 1};    // ambient from above
    engine::Color GroundColor{0.24f, 0.23f, 0.22f, 1}; // ambient from below
    float ShadowStrength = 0.85f;                      // 0: no shadows, 1: only ambient light in shadow
    int ShadowMapSize = 1024;
};

struct RenderTarget {
    GLuint Framebuffer = 0; // 0: the window
    int Width = 0, Height = 0;
};

struct RenderStats {
    int DrawCalls = 0;
    int Triangles = 0;
    int Cameras = 0;
    int Glyphs = 0;
};

class GlRenderer {
public:
    LightSettings Light;
    // The first picture goes out without shadows, which follow on the next frame: on a software
    // rasteriser the shadow pass is one more program to compile before anything shows.
    bool QuickFirstFrame = false;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and GPU objects; on failure `error` says why.
    bool Init(GlFlavour flavour, std::string& error);
    // The UI font; a face without a file falls back to the regular face.
    bool LoadFont(FontFace face, const std::string& path);

    // Draws every camera and canvas of the scene into the target.
    void Render(engine::Scene& scene, const RenderTarget& target);

    const RenderStats& Stats() const { return m_stats; }
    GpuCache& Cache() { return m_cache; }
    FontAtlas& Font() { return m_font; }

private:
    struct MeshProgram {
        ShaderProgram Program;
        GLint Model = -1, NormalMatrix = -1, ViewProjection = -1, UvTransform = -1, Color = -1, Texture = -1;
        GLint LightViewProjection = -1, NormalOffset = -1, ShadowMap = -1, LightDirection = -1,
              LightColor = -1, SkyColor = -1, GroundColor = -1, CameraPosition = -1, ShadowTexel = -1,
              ShadowAmount = -1;
        bool Lit = false;
        void Resolve(bool lit);
    };
    struct DrawItem;
    struct FrameData;

    void CollectMeshes(engine::Scene& scene, FrameData& frame);
    void RenderShadowMap(FrameData& frame);
    void RenderCamera(engine::Camera& camera, FrameData& frame, const RenderTarget& target);
    void DrawOpaque(const std::vector<DrawItem*>& items, FrameData& frame, const engine::Camera& camera);
    void DrawTransparent(std::vector<DrawItem*>& items, FrameData& frame, const engine::Camera& camera);
    void DrawMesh(const DrawItem& item, MeshProgram& program);
    void SetFrameUniforms(MeshProgram& program, const engine::Matrix4x4& viewProjection,
                          const engine::Vector3& eye);
    void DrawDynamic(const std::vector<float>& vertices, const engine::Material* material,
                     const std::shared_ptr<const engine::Texture>& fallback);
    void BuildParticles(DrawItem& item, const engine::Camera& camera);
    void BuildTrail(DrawItem& item, const engine::Camera& camera);
    void BuildSprite(DrawItem& item);
    void SetBlend(int mode); // 0 off, 1 alpha, 2 additive

    void RenderCanvases(const std::vector<engine::Canvas*>& canvases, const RenderTarget& target);
    void DrawImage(const engine::Image& image);
    void DrawLabel(const engine::Label& label, float scaleFactor);
    void UiQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                const engine::Color& color, float shear = 0);
    void UiVertex(float x, float y, float u, float v, const engine::Color& color);
    void UiUse(const std::shared_ptr<const engine::Texture>& texture, bool distanceField);
    void UiFlush();

    GlFlavour m_flavour = GlFlavour::Es3;
    bool m_ready = false;
    // Indexed by whether the material has a texture: untextured surfaces skip the texture fetch,
    // which is the dearest thing a software rasteriser does.
    MeshProgram m_lit[2], m_unlit[2];
    MeshProgram& Program(const engine::Material& material);
    ShaderProgram m_depth, m_ui;
    GLint m_depthModel = -1, m_depthViewProjection = -1;
    GLint m_uiProjection = -1, m_uiTexture = -1, m_uiDistanceField = -1;

    GpuCache m_cache;
    FontAtlas m_font;
    std::shared_ptr<engine::Texture> m_fontTexture;
    uint64_t m_fontVersion = 0;

    std::shared_ptr<engine::Texture> m_white, m_disc;
    GLuint m_shadowTexture = 0, m_shadowFramebuffer = 0;
    int m_shadowSize = 0;
    engine::Matrix4x4 m_lightViewProjection;
    float m_shadowTexel = 0, m_normalOffset = 0;
    bool m_hasShadows = false;
    uint64_t m_shadowSignature = 0; // what the shadow map was drawn from; unchanged casters skip the pass

    GLuint m_dynamicVao = 0, m_dynamicVbo = 0;
    GLuint m_uiVao = 0, m_uiVbo = 0;
    std::vector<float> m_uiVertices;
    const engine::Texture* m_uiTextureBound = nullptr;
    std::shared_ptr<const engine::Texture> m_uiTextureHeld;
    bool m_uiDistanceFieldBound = false;
    int m_blend = -1;
    RenderStats m_stats;
    long m_framesRendered = 0;
};

} // namespace bp::platform::gl
