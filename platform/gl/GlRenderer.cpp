#include "platform/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureMaker.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "platform/gl/EffectGeometry.h"
#include "platform/gl/GlState.h"
#include "platform/gl/LayerCover.h"
#include "platform/gl/RenderItems.h"
#include "platform/gl/RenderScale.h"
#include "platform/gl/Shaders.h"

#include <algorithm>
#include <cmath>

namespace bp::platform::gl {

using engine::Color;
using engine::Matrix4x4;

namespace {

// Negative when the model matrix mirrors: a scale of (-1, 1, 1) gives -1. Mirroring reverses the
// winding of triangles, which the item's Mirrored flag records.
float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// The transposed inverse keeps normals at right angles to a surface scaled unevenly: a scale of
// (2, 1, 1) multiplies a normal's x by 0.5. The result is not unit length.
Matrix4x4 NormalMatrix(const Matrix4x4& model) {
    Matrix4x4 inv = model.Inverse(), out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.At(r, c) = inv.At(c, r);
    return out;
}

// Whether a canvas goes on a camera's picture that a later camera draws over: then the canvases
// cannot all lie over the whole scene.
bool CanvasUnderALaterCamera(engine::Scene& scene, const std::vector<engine::Camera*>& cameras) {
    if (cameras.size() < 2) return false;
    for (const engine::Canvas* c : engine::Canvas::DrawOrder(&scene))
        if (c->WorldCamera &&
            std::find(cameras.begin(), cameras.end() - 1, c->WorldCamera.Get()) != cameras.end() - 1)
            return true;
    return false;
}

} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    ReleaseGpuObjects();
}

void GlRenderer::ReleaseGpuObjects() {
    m_ready = false;
    m_cache.Clear();
    for (MeshProgram* p : {&m_lit[0], &m_lit[1], &m_unlit[0], &m_unlit[1]})
        p->Program.Release();
    m_depth.Release();
    m_stretch.Release();
    m_composite.Release();
    m_cover.Release();
    m_coverVertices = 0;
    m_ui.Release();
    m_effects.Release();
    m_rows.Release();
    m_bakes.Release();
    m_scaled.Release();
    m_uiLayer.Release();
    m_uiLayerList = m_uiPrevious = {}; // the layer is made and drawn again on the next scaled frame
    m_uiChanging = false;
    for (GLuint* texture : {&m_shadowTexture, &m_layerTexture})
        if (*texture) glDeleteTextures(1, texture);
    for (GLuint* framebuffer : {&m_shadowFramebuffer, &m_layerFramebuffer})
        if (*framebuffer) glDeleteFramebuffers(1, framebuffer);
    if (m_stretchVao) glDeleteVertexArrays(1, &m_stretchVao);
    m_shadowTexture = m_layerTexture = m_shadowFramebuffer = m_layerFramebuffer = m_stretchVao = 0;
    // The shadow map is made again at its size on the next pass, and drawn whole.
    m_shadowSize = 0;
    m_hasShadows = false;
    m_layerValid = m_layerWorks = false;
    m_layerKeys.clear();
    m_previousKeys.clear();
    m_overLayer = {};
    m_framesRendered = 0;
    m_blend.Forget();
    state::Forget(); // the deleted names may come back for new objects
}

void GlRenderer::ContextLost() {
    ReleaseGpuObjects();
}

bool GlRenderer::ContextRestored(std::string& error) {
    if (!Init(m_flavour, error)) return false;
    engine::Redraw::Request();
    return true;
}

bool GlRenderer::Init(GlFlavour flavour, std::string& error) {
    ReleaseGpuObjects();
    m_flavour = flavour;
    // Same wrap and filter as the game's own pictures.
    m_white = engine::TextureMaker::Solid(1, 1, Color::White());
    if (!m_ui.Init(flavour, m_white, error)) return false;
    if (Part == FramePart::Interface) {
        m_ready = true;
        return true;
    }
    const auto attributes = {"aPosition", "aNormal", "aUv", "aColor"};
    const std::string rows = InstanceRows::Defines();
    for (int lit = 0; lit < 2; ++lit)
        for (int textured = 0; textured < 2; ++textured) {
            std::string defines =
                rows + (lit ? "#define LIT 1\n" : "") + (textured ? "#define TEXTURED 1\n" : "");
            MeshProgram& p = lit ? m_lit[textured] : m_unlit[textured];
            if (!p.Program.Build(flavour, defines + shaders::kMeshVertex, defines + shaders::kMeshFragment,
                                 attributes, error))
                return false;
            p.Resolve(lit != 0);
        }
    if (!m_depth.Build(flavour, rows + shaders::kDepthVertex, shaders::kDepthFragment, {"aPosition"}, error))
        return false;
    m_depthViewProjection = m_depth.Uniform("uViewProjection");
    if (!m_stretch.Build(flavour, shaders::kStretchVertex, shaders::kStretchFragment, {}, error))
        return false;
    m_stretch.Use();
    glUniform1i(m_stretch.Uniform("uPicture"), 0);
    if (!m_composite.Build(flavour, shaders::kLayerVertex, shaders::kLayerFragment, {"aPosition"}, error))
        return false;
    m_composite.Use();
    glUniform1i(m_composite.Uniform("uInterface"), 0);
    glGenVertexArrays(1, &m_stretchVao);
    m_cover.Create({2});

    m_disc = engine::TextureMaker::RadialGradient(64, Color(1, 1, 1, 1), Color(1, 1, 1, 0), 1.5f);
    m_disc->Wrap = engine::TextureWrap::Repeat; // its rim is clear, so repeating shows nothing
    m_disc->Name = "particle disc";

    m_effects.Create({3, 3, 2, 4}); // position, normal, uv, colour
    m_ready = true;
    return true;
}

bool GlRenderer::LoadFont(FontFace face, const std::string& path) {
    return m_font.Load(face, path);
}

void GlRenderer::Render(engine::Scene& scene, const RenderTarget& target) {
    m_stats = {};
    if (!m_ready || target.Width <= 0 || target.Height <= 0) return;
    if (Part == FramePart::Interface) {
        RenderInterface(scene, target);
        return;
    }
    m_stats.Drawn = true;
    m_blend.Forget();
    state::Forget(); // the frontend may have bound things of its own between frames
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    FrameData frame;
    CollectMeshes(scene, frame);
    CollectEffects(scene, frame);
    m_rows.Upload();
    if (m_framesRendered++ > 0 || !QuickFirstFrame)
        RenderShadowMap(frame);
    else
        engine::Redraw::Request(); // the shadows follow on the next frame
    const RenderTarget scene3d = SceneTarget(target);
    const bool scaled = scene3d.Framebuffer != target.Framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, scene3d.Framebuffer);

    const std::vector<engine::Camera*> cameras = engine::Camera::DrawOrder(&scene);
    if (cameras.empty()) {
        glViewport(0, 0, target.Width, target.Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Every canvas is laid out before anything is drawn, so the interface goes to the GPU in one
    // upload: a camera's own canvases go over its picture, under later cameras; the rest on top.
    const bool withInterface = Part == FramePart::All || CanvasUnderALaterCamera(scene, cameras);
    const size_t parts = withInterface ? LayInterface(scene, cameras, target) : 0;

    for (size_t i = 0; i < cameras.size(); ++i) {
        RenderCamera(*cameras[i], frame, scene3d);
        ++m_stats.Cameras;
        if (!scaled && withInterface) m_ui.Draw(i, i + 1);
    }
    if (scaled) {
        // The cameras' picture stretched over the target with every canvas over all of it: from
        // the interface's layer when there is one, else drawn straight over the stretch.
        // An interface that changes frame after frame (an animation) is drawn straight over: a
        // layer drawn again every frame would cost its clear and a pass more. It goes back into
        // the layer once it has held still for a frame.
        const UiList& list = m_ui.List();
        bool layered = false;
        if (InterfaceLayer && withInterface) {
            const bool changing = m_uiChanging && list != m_uiLayerList;
            m_uiChanging = list != m_uiPrevious;
            m_uiPrevious = list;
            layered = !changing && !list.Batches.empty() && UpdateInterfaceLayer(parts, target);
        }
        StretchScene(target, layered);
        if (!layered && withInterface) m_ui.Draw(0, parts);
        m_stats.InterfaceLayered = layered;
    } else if (withInterface) {
        m_ui.Draw(parts - 1, parts);
    }
    m_cache.Sweep();
    m_bakes.Sweep();
}

size_t GlRenderer::LayInterface(engine::Scene& scene, const std::vector<engine::Camera*>& cameras,
                                const RenderTarget& target) {
    const std::vector<engine::Canvas*> canvases = engine::Canvas::DrawOrder(&scene);
    m_ui.Begin(target);
    std::vector<engine::Canvas*> own;
    for (engine::Camera* camera : cameras) {
        own.clear();
        for (engine::Canvas* c : canvases)
            if (c->WorldCamera.Get() == camera) own.push_back(c);
        m_ui.Lay(own); // part i: camera i's canvases
    }
    std::vector<engine::Canvas*> screen;
    for (engine::Canvas* c : canvases)
        if (!c->WorldCamera ||
            std::find(cameras.begin(), cameras.end(), c->WorldCamera.Get()) == cameras.end())
            screen.push_back(c);
    return m_ui.Lay(screen) + 1;
}

void GlRenderer::RenderInterface(engine::Scene& scene, const RenderTarget& target) {
    const std::vector<engine::Camera*> cameras = engine::Camera::DrawOrder(&scene);
    // Where the scene's renderer draws the canvases, this picture is left clear: the list empty.
    size_t parts = 0;
    if (CanvasUnderALaterCamera(scene, cameras))
        m_ui.Begin(target);
    else
        parts = LayInterface(scene, cameras, target);
    // The target keeps what it was last given: no GL call.
    if (m_ui.List() == m_uiLayerList) return;
    m_stats.Drawn = true;
    m_blend.Forget();
    state::Forget(); // another context's renderer may have been current since this one drew
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, target.Width, target.Height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    m_ui.Draw(0, parts, true);
    m_uiLayerList = m_ui.List();
    m_cache.Sweep();
}

void GlRenderer::PictureGone() {
    m_uiLayerList = m_uiPrevious = {};
    engine::Redraw::Request();
}

RenderTarget GlRenderer::SceneTarget(const RenderTarget& target) {
    const float scale = std::clamp(RenderScale, 0.1f, 1.f);
    if (scale >= 1.f) return target;
    const int w = ScaledSize(target.Width, scale), h = ScaledSize(target.Height, scale);
    if (m_scaled.Target().Width != w || m_scaled.Target().Height != h) {
        std::string why;
        if (!m_scaled.Create(w, h, why)) {
            RenderScale = 1; // the full size rather than no picture
            return target;
        }
    }
    return m_scaled.Target();
}

bool GlRenderer::UpdateInterfaceLayer(size_t parts, const RenderTarget& target) {
    if (m_uiLayer.Target().Width != target.Width || m_uiLayer.Target().Height != target.Height) {
        m_uiLayerList = {};
        std::string why;
        if (!m_uiLayer.Create(target.Width, target.Height, why, 0, false)) { // drawn with no depth test
            InterfaceLayer = false; // drawn straight over the stretch from now on
            return false;
        }
    }
    if (m_ui.List() == m_uiLayerList) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiLayer.Target().Framebuffer);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    m_ui.Draw(0, parts, true);
    m_uiLayerList = m_ui.List();
    // The rectangles the layer is laid over, as triangles in clip space.
    const std::vector<PixelRect> cover =
        CoveredTiles(m_uiLayerList.Vertices, UiBatcher::kVertexFloats, m_ui.ToTargetX(), m_ui.ToTargetY(),
                     target.Width, target.Height, kCoverTile);
    std::vector<float> triangles;
    triangles.reserve(cover.size() * 12);
    const float sx = 2.f / float(target.Width), sy = 2.f / float(target.Height);
    m_coverPixels = 0;
    for (const PixelRect& r : cover) {
        m_coverPixels += r.Width * r.Height;
        const float x0 = float(r.X) * sx - 1, x1 = float(r.X + r.Width) * sx - 1, y0 = float(r.Y) * sy - 1,
                    y1 = float(r.Y + r.Height) * sy - 1;
        triangles.insert(triangles.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    m_cover.Upload(triangles, m_stats);
    m_coverVertices = GLsizei(triangles.size() / 2);
    return true;
}

void GlRenderer::StretchScene(const RenderTarget& target, bool layered) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glViewport(0, 0, target.Width, target.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m_blend.Set(BlendMode::Off);
    m_stretch.Use();
    state::BindVertexArray(m_stretchVao);
    state::ActiveTexture(GL_TEXTURE0);
    state::BindTexture(m_scaled.ColourTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.DrawCalls;
    if (layered && m_coverVertices > 0) {
        // Only where the layer holds anything: elsewhere it would leave every pixel as it is.
        m_blend.Set(BlendMode::Premultiplied);
        m_composite.Use();
        state::BindTexture(m_uiLayer.ColourTexture());
        m_cover.DrawRange(0, m_coverVertices, m_stats);
        m_stats.LayerPixels = m_coverPixels;
        m_blend.Set(BlendMode::Off);
    }
    // Unbound, so no later draw into m_scaled or the layer can sample what it draws into.
    state::BindTexture(0);
}

void GlRenderer::CollectMeshes(engine::Scene& scene, FrameData& frame) {
    for (engine::MeshRenderer* r : engine::MeshRenderer::All(&scene)) {
        if (!r->IsVisible() || !r->Mesh) continue;
        GpuMesh* gpu = m_cache.Mesh(r->Mesh);
        if (!gpu) continue;
        const Matrix4x4& model = r->GetTransform()->LocalToWorldMatrix();
        Matrix4x4 normal = NormalMatrix(model);
        bool mirrored = Determinant3(model) < 0;
        engine::Bounds bounds = r->WorldBounds();
        const auto& materials = r->SharedMaterials();
        for (int i = 0; i < static_cast<int>(materials.size()); ++i) {
            const engine::Material* m = materials[size_t(i)].get();
            int sub = r->SubMeshFor(i);
            if (!m || sub < 0 || sub >= static_cast<int>(gpu->SubMeshes.size()) ||
                gpu->SubMeshes[size_t(sub)].Count == 0)
                continue;
            DrawItem item;
            item.Source = r;
            item.Material = m;
            item.Gpu = gpu;
            item.SubMesh = sub;
            item.Model = model;
            item.Normal = normal;
            item.Mirrored = mirrored;
            item.Queue = m->RenderQueue();
            item.CastShadows =
                r->CastShadows && !m->IsTransparent() && m->Shader != engine::ShaderKind::Additive;
            item.ReceiveShadows = r->ReceiveShadows;
            item.SortingLayer = r->SortingLayer;
            item.SortingOrder = r->SortingOrder;
            item.Centre = bounds.Center;
            item.Bounds = bounds;
            if (item.CastShadows) {
                uint64_t& key = item.CasterKey = FrameData::kSignatureStart;
                FrameData::Sign(key, item.Model.m, sizeof(item.Model.m));
                auto gpuId = reinterpret_cast<uintptr_t>(item.Gpu);
                FrameData::Sign(key, &gpuId, sizeof(gpuId));
                FrameData::Sign(key, &gpu->Version, sizeof(gpu->Version));
                FrameData::Sign(key, &sub, sizeof(sub));
                frame.Sign(&key, sizeof(key));
                if (!frame.HasCasters) frame.Casters = bounds;
                frame.Casters.Encapsulate(bounds.Min());
                frame.Casters.Encapsulate(bounds.Max());
                frame.HasCasters = true;
            }
            frame.Items.push_back(std::move(item));
        }
    }
    // The rows go in the order of what can share a draw, so the items of every such group (and of
    // every shadow caster's mesh) lie in consecutive rows; the scene's order within each.
    std::vector<DrawItem*> order;
    order.reserve(frame.Items.size());
    for (DrawItem& item : frame.Items)
        order.push_back(&item);
    std::stable_sort(order.begin(), order.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->BatchKey() < b->BatchKey(); });
    m_rows.Clear();
    for (DrawItem* item : order)
        item->Row = m_rows.Add(item->Model, item->Normal);
}

void GlRenderer::CollectEffects(engine::Scene& scene, FrameData& frame) {
    for (engine::ParticleSystem* ps : engine::ParticleSystem::All(&scene)) {
        if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
        DrawItem item;
        item.Type = DrawItem::Kind::Particles;
        item.Source = ps;
        item.Material = ps->Render.Material.get();
        // Particles without a material are sorted with the transparent items.
        item.Queue = item.Material ? item.Material->RenderQueue() : engine::Material::kTransparentQueue;
        item.SortingOrder = ps->Render.SortingOrder;
        item.Centre = ps->GetTransform()->Position();
        frame.Items.push_back(std::move(item));
    }
    for (engine::TrailRenderer* t : engine::TrailRenderer::All(&scene)) {
        if (!t->IsVisible() || t->Points().empty()) continue;
        DrawItem item;
        item.Type = DrawItem::Kind::Trail;
        item.Source = t;
        item.Material = t->SharedMaterial(0).get();
        item.Queue = item.Material ? item.Material->RenderQueue() : engine::Material::kTransparentQueue;
        // A trail in an earlier queue moves up to the transparent one, unless its material is
        // Unlit, which may stay among the opaque items.
        if (item.Queue < engine::Material::kTransparentQueue &&
            (!item.Material || item.Material->Shader != engine::ShaderKind::Unlit))
            item.Queue = engine::Material::kTransparentQueue;
        item.SortingLayer = t->SortingLayer;
        item.SortingOrder = t->SortingOrder;
        item.Centre = t->GetTransform()->Position();
        frame.Items.push_back(std::move(item));
    }
    for (engine::SpriteRenderer* s : engine::SpriteRenderer::All(&scene)) {
        if (!s->IsVisible()) continue;
        DrawItem item;
        item.Type = DrawItem::Kind::Sprite;
        item.Source = s;
        item.Material = s->SharedMaterial(0).get();
        // Sprites blend, whatever their material's queue says.
        item.Queue =
            std::max(engine::Material::kTransparentQueue, item.Material ? item.Material->RenderQueue() : 0);
        item.SortingLayer = s->SortingLayer;
        item.SortingOrder = s->SortingOrder;
        item.Centre = s->GetTransform()->Position();
        // A sprite's quad does not depend on the camera, so it is built once here; particles and
        // trails keep only their source, as their shape needs the camera.
        std::shared_ptr<const engine::Texture> picture = BuildSpriteQuad(*s, item.Vertices);
        item.Fallback = picture ? picture : m_white;
        frame.Items.push_back(std::move(item));
    }
}

} // namespace bp::platform::gl
