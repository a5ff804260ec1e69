#pragma once
// Draws what the engine holds: for every camera, in depth order, the mesh renderers (lit with one
// directional light and a soft shadow map), sprites, trails and particles, opaque first by render
// queue and near to far (copies of one mesh and material together, in one instanced call, where
// the nearest of them stands; in one plain call from a bake of their vertices while they hold
// still), then the see-through ones far to near, one by one; the UI canvases
// on top.
// Needs a current OpenGL ES 3.0 (or desktop 3.3 core) context with the entry points loaded.

#include "engine/math/Quaternion.h"
#include "engine/render/Lighting.h"
#include "platform/gl/BakedBatches.h"
#include "platform/gl/Blend.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GpuCache.h"
#include "platform/gl/InstanceRows.h"
#include "platform/gl/OffscreenTarget.h"
#include "platform/gl/RenderTypes.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/gl/StreamBuffer.h"
#include "platform/gl/UiBatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class Scene;
class Texture;
} // namespace engine

namespace bp::platform::gl {

using engine::LightSettings;

// Which part of the frame a renderer draws. Where the scene and the interface go into pictures of
// their own (a browser's page lays a full-size canvas for the interface over a smaller one for the
// scene, and its compositor stretches the scene for nothing), each has a renderer of its own in
// its own GL context.
enum class FramePart {
    All,   // the cameras, then the canvases over them
    Scene, // the cameras alone, except in a frame where a camera's own canvases lie under a later
           // camera: that frame is drawn whole, as All draws it
    // The canvases alone, premultiplied over a clear picture, drawn only when they changed (a frame
    // whose list is the one drawn last makes no GL call at all); cleared where Scene draws them.
    Interface,
};

class GlRenderer {
public:
    LightSettings Light;
    // Set before Init: a renderer of the interface builds no mesh programs.
    FramePart Part = FramePart::All;
    // The first picture goes out without shadows, which follow on the next frame: on a software
    // rasteriser the shadow pass is one more program to compile before anything shows.
    bool QuickFirstFrame = false;
    // Opaque mesh items of one mesh, sub-mesh and material that wind and take shadows alike are
    // drawn together, in one instanced call; off, each item is a call of its own (the same
    // picture, for comparing).
    bool Batching = true;
    // A batch whose copies have held still for a couple of frames is drawn from a bake: their
    // vertices placed in the world on the CPU once, in one buffer, drawn in one plain call (a
    // software rasteriser runs an instanced draw as one draw a copy). A batch that changes is
    // drawn instanced at once, and baked again once it holds still. Off (or without Batching),
    // batches are always drawn instanced. A bake's positions may differ from the GPU's products
    // in their last bits.
    bool BakeStillBatches = true;
    // The scene's cameras draw at this fraction of the target's size (at most 1), stretched over
    // it; the UI is drawn over that at the full size, so its text stays sharp. Where every pixel
    // costs (a software rasteriser, a very high pixel ratio) a frame then stays in its budget
    // (RenderScale.h chooses it). Needs a single-sampled target. Below full size, shadows take one
    // lookup a pixel instead of two: their edges are a little less soft.
    float RenderScale = 1;
    // While the scene is scaled, the UI is kept in a full-size picture of its own, drawn again only
    // when what it draws changed and put on screen with the stretch in one pass (while it changes
    // frame after frame it is drawn straight over instead); off, it is drawn straight over the
    // stretched scene every frame.
    bool InterfaceLayer = true;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and GPU objects; on failure `error` says why. Called again, it starts
    // over from nothing.
    bool Init(GlFlavour flavour, std::string& error);
    // The context went away with every object in it (a browser drops the contexts of pages in the
    // background or short of memory): the renderer forgets them all and draws nothing until
    // ContextRestored. Only the CPU's copies (the engine's meshes and textures, the glyphs) stay.
    void ContextLost();
    // The context is back, empty: every GPU object is made again exactly as Init makes it, and a
    // frame is asked for, since the picture on screen is gone.
    bool ContextRestored(std::string& error);
    // Initialised and its context live: a frame asked of it is drawn.
    bool Ready() const { return m_ready; }
    // What it drew last is no longer on the target (a canvas hidden and shown again): the next
    // frame draws all of it.
    void PictureGone();
    // The UI font; a face without a file falls back to the regular face.
    bool LoadFont(FontFace face, const std::string& path);

    // Draws every camera and canvas of the scene into the target.
    void Render(engine::Scene& scene, const RenderTarget& target);

    const RenderStats& Stats() const { return m_stats; }
    GpuCache& Cache() { return m_cache; }
    // Batches watched or baked, kept since the last drawn frame.
    size_t BakeCount() const { return m_bakes.Count(); }
    FontAtlas& Font() { return m_font; }

private:
    struct MeshProgram {
        ShaderProgram Program;
        GLint ViewProjection = -1, UvTransform = -1, Color = -1, Texture = -1;
        GLint LightViewProjection = -1, NormalOffset = -1, ShadowMap = -1, LightDirection = -1,
              LightColor = -1, SkyColor = -1, GroundColor = -1, CameraPosition = -1, ShadowTexel = -1,
              ShadowAmount = -1, Specular = -1, SoftShadows = -1;
        bool Lit = false;
        void Resolve(bool lit);
    };
    struct DrawItem;
    struct FrameData;

    // Collection (GlRenderer.cpp): what the scene holds to draw this frame.
    void CollectMeshes(engine::Scene& scene, FrameData& frame);
    void CollectEffects(engine::Scene& scene, FrameData& frame);
    // Every canvas laid out into the frame's UI list: camera i's own canvases as part i, the
    // rest as the last part; answers the number of parts.
    size_t LayInterface(engine::Scene& scene, const std::vector<engine::Camera*>& cameras,
                        const RenderTarget& target);
    // FramePart::Interface: the list drawn into the target when it changed.
    void RenderInterface(engine::Scene& scene, const RenderTarget& target);
    // The passes (MeshPass.cpp): the shadow map, then each camera's opaque and see-through items.
    void RenderShadowMap(FrameData& frame);
    void RenderCamera(engine::Camera& camera, FrameData& frame, const RenderTarget& target);
    // The opaque items, sorted, in the groups that draw together (each item alone unless Batching).
    std::vector<std::vector<DrawItem*>> Batches(const std::vector<DrawItem*>& sorted) const;
    void DrawOpaque(const std::vector<DrawItem*>& items, const engine::Camera& camera);
    void DrawTransparent(std::vector<DrawItem*>& items, const engine::Camera& camera);
    // `count` instances of the item's mesh, from its row on: the items after it in the rows.
    void DrawMesh(const DrawItem& item, MeshProgram& program, int count);
    // The batch (sorted by row) in one call from its bake, when it has one this frame.
    bool DrawBaked(const std::vector<DrawItem*>& batch, MeshProgram& program, int cullingMask);
    // The material's uniforms and texture, and the item's winding, for a draw of it.
    void SetItemState(const DrawItem& item, MeshProgram& program);
    void SetFrameUniforms(MeshProgram& program, const engine::Matrix4x4& viewProjection,
                          const engine::Vector3& eye);
    // Particles and trails face the camera, so their geometry is built for each camera.
    void BuildEffect(DrawItem& item, const engine::Camera& camera);
    void DrawDynamic(const std::vector<float>& vertices, const engine::Material* material,
                     const std::shared_ptr<const engine::Texture>& fallback);

    // Deletes every GPU object the renderer made and forgets what it drew from them, so that the
    // next Init starts as a new renderer does. A lost context ignores the deletes.
    void ReleaseGpuObjects();

    GlFlavour m_flavour = GlFlavour::Es3;
    GLint m_depthViewProjection = -1;
    bool m_ready = false;
    bool m_uiChanging = false;
    // Indexed by whether the material has a texture: untextured surfaces skip the texture fetch,
    // which is the dearest thing a software rasteriser does.
    MeshProgram m_lit[2], m_unlit[2];
    MeshProgram& Program(const engine::Material& material);
    ShaderProgram m_depth;
    InstanceRows m_rows;
    BakedBatches m_bakes{m_rows};
    std::vector<BakedBatches::Member> m_members; // scratch: a batch's matrices

    GpuCache m_cache;
    FontAtlas m_font;
    BlendState m_blend;
    RenderStats m_stats;
    UiBatcher m_ui{m_cache, m_font, m_blend, m_stats};

    std::shared_ptr<engine::Texture> m_white, m_disc;
    GLuint m_shadowTexture = 0, m_shadowFramebuffer = 0;
    int m_shadowSize = 0;
    engine::Matrix4x4 m_lightViewProjection;
    float m_shadowTexel = 0, m_normalOffset = 0;
    bool m_hasShadows = false;
    uint64_t m_shadowSignature = 0; // what the shadow map was drawn from; unchanged casters skip the pass
    // The casters that stood still, drawn once into a layer of their own and copied under the
    // ones that move: their keys (sorted), the light's view they were drawn with.
    GLuint m_layerTexture = 0, m_layerFramebuffer = 0;
    std::vector<uint64_t> m_layerKeys, m_previousKeys;
    engine::Matrix4x4 m_layerViewProjection;
    bool m_layerValid = false, m_layerWorks = false;
    // Texels of the map, [X0, X1) × [Y0, Y1).
    struct TexelRect {
        int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
        TexelRect Union(const TexelRect& o) const;
    };
    // Where a caster of these world bounds can fall in the map.
    TexelRect Footprint(const engine::Bounds& bounds) const;
    // Where the last pass drew casters over its copy of the layer: outside it the map still holds
    // the layer, so the next copy restores only this.
    TexelRect m_overLayer;

    StreamBuffer m_effects;   // effect geometry, in the mesh layout
    OffscreenTarget m_scaled; // the cameras' picture below the full size, when RenderScale < 1
    // The target the cameras draw into this frame: the frontend's, or m_scaled.
    RenderTarget SceneTarget(const RenderTarget& target);
    // m_scaled drawn over the whole target as a textured triangle, with the interface's layer over
    // it when `layered`. A framebuffer blit would do the same, but a software rasteriser runs its
    // blitter on one thread, far slower than a draw.
    void StretchScene(const RenderTarget& target, bool layered);
    ShaderProgram m_stretch, m_composite; // m_composite lays the interface's layer over the stretch
    // The tiles the layer's interface touches (CoveredTiles), as triangles, made when the layer is
    // drawn: the layer read at every pixel cost a software rasteriser a pass over the whole
    // target, where the interface mostly covers a strip at the top and one at the bottom.
    static constexpr int kCoverTile = 16;
    StreamBuffer m_cover;
    GLuint m_stretchVao = 0; // no attributes: the triangle comes from the vertex index
    GLsizei m_coverVertices = 0;
    int m_coverPixels = 0;
    // The layer brought up to date with this frame's UI list (parts [0, parts)); false when it
    // cannot be made.
    bool UpdateInterfaceLayer(size_t parts, const RenderTarget& target);
    OffscreenTarget m_uiLayer;
    UiList m_uiLayerList; // what the layer holds (drawing the interface alone: what the target holds)
    UiList m_uiPrevious;  // the last scaled frame's list (m_uiChanging: whether it differed
                          // from the one before; kept beside m_ready for the padding)
    long m_framesRendered = 0;
};

} // namespace bp::platform::gl
