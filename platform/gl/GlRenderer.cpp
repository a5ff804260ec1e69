#include "platform/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureMaker.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace bp::platform::gl {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

constexpr size_t kStride = 12; // floats a vertex: position, normal, uv, colour

bool OnScene(const engine::Component* c, const engine::Scene& scene) {
    return c->GetGameObject()->GetScene() == &scene;
}

bool InMask(const engine::Component* c, int mask) {
    int layer = c->GetGameObject()->Layer;
    return layer < 0 || layer > 31 || (mask >> layer) & 1;
}

float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

Matrix4x4 NormalMatrix(const Matrix4x4& model) {
    Matrix4x4 inv = model.Inverse(), out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.At(r, c) = inv.At(c, r);
    return out;
}

void SetColor(GLint location, const Color& c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}
void SetColor3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}
void SetMatrix(GLint location, const Matrix4x4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

void PushVertex(std::vector<float>& out, const Vector3& p, float u, float v, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, 0.f, 1.f, 0.f, u, v, c.r, c.g, c.b, c.a});
}

// Two triangles a-b-c, a-c-d.
void PushQuad(std::vector<float>& out, const Vector3 (&p)[4], const float (&uv)[8], const Color& c) {
    const size_t order[6] = {0, 1, 2, 0, 2, 3};
    for (size_t i : order)
        PushVertex(out, p[i], uv[i * 2], uv[i * 2 + 1], c);
}

} // namespace

// One thing to draw this frame: a sub-mesh of a mesh renderer, or generated geometry.
struct GlRenderer::DrawItem {
    enum class Kind { Mesh, Particles, Trail, Sprite } Type = Kind::Mesh;
    const engine::Component* Source = nullptr;
    const engine::Material* Material = nullptr;
    const GpuMesh* Gpu = nullptr;
    int SubMesh = 0;
    Matrix4x4 Model;
    Matrix4x4 Normal;
    bool Mirrored = false;
    bool CastShadows = false, ReceiveShadows = true;
    int Queue = engine::Material::kOpaqueQueue;
    int SortingLayer = 0, SortingOrder = 0;
    Vector3 Centre;
    float Distance = 0;          // squared, from the camera being drawn
    std::vector<float> Vertices; // generated geometry
    std::shared_ptr<const engine::Texture> Fallback;
};

struct GlRenderer::FrameData {
    std::vector<DrawItem> Items;
    engine::Bounds Casters;
    bool HasCasters = false;
    uint64_t CasterSignature = 1469598103934665603ull; // FNV-1a over what casts and where

    void Sign(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            CasterSignature = (CasterSignature ^ bytes[i]) * 1099511628211ull;
    }
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!m_ready) return;
    m_cache.Clear();
    if (m_shadowTexture) glDeleteTextures(1, &m_shadowTexture);
    if (m_shadowFramebuffer) glDeleteFramebuffers(1, &m_shadowFramebuffer);
    glDeleteVertexArrays(1, &m_dynamicVao);
    glDeleteBuffers(1, &m_dynamicVbo);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteBuffers(1, &m_uiVbo);
}

void GlRenderer::MeshProgram::Resolve(bool lit) {
    ShaderProgram& p = Program;
    Lit = lit;
    Model = p.Uniform("uModel");
    NormalMatrix = p.Uniform("uNormalMatrix");
    ViewProjection = p.Uniform("uViewProjection");
    UvTransform = p.Uniform("uUvTransform");
    Color = p.Uniform("uColor");
    Texture = p.Uniform("uTexture");
    LightViewProjection = p.Uniform("uLightViewProjection");
    NormalOffset = p.Uniform("uNormalOffset");
    ShadowMap = p.Uniform("uShadowMap");
    LightDirection = p.Uniform("uLightDirection");
    LightColor = p.Uniform("uLightColor");
    SkyColor = p.Uniform("uSkyColor");
    GroundColor = p.Uniform("uGroundColor");
    CameraPosition = p.Uniform("uCameraPosition");
    ShadowTexel = p.Uniform("uShadowTexel");
    ShadowAmount = p.Uniform("uShadowAmount");
    p.Use();
    if (Texture >= 0) glUniform1i(Texture, 0);
    if (ShadowMap >= 0) glUniform1i(ShadowMap, 1);
}

GlRenderer::MeshProgram& GlRenderer::Program(const engine::Material& material) {
    int textured = material.MainTexture ? 1 : 0;
    return material.Shader == engine::ShaderKind::Lit ? m_lit[textured] : m_unlit[textured];
}

bool GlRenderer::Init(GlFlavour flavour, std::string& error) {
    m_flavour = flavour;
    const auto attributes = {"aPosition", "aNormal", "aUv", "aColor"};
    for (int lit = 0; lit < 2; ++lit)
        for (int textured = 0; textured < 2; ++textured) {
            std::string defines =
                std::string(lit ? "#define LIT 1\n" : "") + (textured ? "#define TEXTURED 1\n" : "");
            MeshProgram& p = lit ? m_lit[textured] : m_unlit[textured];
            if (!p.Program.Build(flavour, defines + shaders::kMeshVertex, defines + shaders::kMeshFragment,
                                 attributes, error))
                return false;
            p.Resolve(lit != 0);
        }
    if (!m_depth.Build(flavour, shaders::kDepthVertex, shaders::kDepthFragment, {"aPosition"}, error))
        return false;
    if (!m_ui.Build(flavour, shaders::kUiVertex, shaders::kUiFragment, {"aPosition", "aUv", "aColor"}, error))
        return false;
    m_depthModel = m_depth.Uniform("uModel");
    m_depthViewProjection = m_depth.Uniform("uViewProjection");
    m_uiProjection = m_ui.Uniform("uProjection");
    m_uiTexture = m_ui.Uniform("uTexture");
    m_uiDistanceField = m_ui.Uniform("uDistanceField");
    m_ui.Use();
    glUniform1i(m_uiTexture, 0);

    // Same wrap and filter as the game's own pictures (see the font atlas below).
    m_white = engine::TextureMaker::Solid(1, 1, Color::White());
    m_disc = engine::TextureMaker::RadialGradient(64, Color(1, 1, 1, 1), Color(1, 1, 1, 0), 1.5f);
    m_disc->Wrap = engine::TextureWrap::Repeat; // its rim is clear, so repeating shows nothing
    m_disc->Name = "particle disc";

    glGenVertexArrays(1, &m_dynamicVao);
    glGenBuffers(1, &m_dynamicVbo);
    glBindVertexArray(m_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
    const GLint sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kStride * sizeof(float), BufferOffset(offset));
        offset += size_t(sizes[a]) * sizeof(float);
    }
    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    const GLint uiSizes[3] = {2, 2, 4};
    offset = 0;
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, uiSizes[a], GL_FLOAT, GL_FALSE, 8 * sizeof(float), BufferOffset(offset));
        offset += size_t(uiSizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);

    // The atlas goes to the GPU as an ordinary RGBA texture sampled like every other picture: a
    // software rasteriser compiles one shader variant per texture format and sampler setting, and
    // each costs a pause the first time it is drawn.
    m_fontTexture = std::make_shared<engine::Texture>(FontAtlas::kAtlasSize, FontAtlas::kAtlasSize);
    m_fontTexture->Name = "font atlas";
    m_fontVersion = 0;
    m_ready = true;
    return true;
}

bool GlRenderer::LoadFont(FontFace face, const std::string& path) {
    return m_font.Load(face, path);
}

void GlRenderer::SetBlend(int mode) {
    if (mode == m_blend) return;
    m_blend = mode;
    if (mode == 0) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // The framebuffer's alpha stays opaque, so a read-back picture is what the screen shows.
    if (mode == 1)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlRenderer::Render(engine::Scene& scene, const RenderTarget& target) {
    m_stats = {};
    if (!m_ready || target.Width <= 0 || target.Height <= 0) return;
    m_blend = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    FrameData frame;
    CollectMeshes(scene, frame);
    if (m_framesRendered++ > 0 || !QuickFirstFrame) RenderShadowMap(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);

    std::vector<engine::Camera*> cameras;
    for (engine::Camera* c : engine::Camera::DrawOrder())
        if (OnScene(c, scene)) cameras.push_back(c);
    if (cameras.empty()) {
        glViewport(0, 0, target.Width, target.Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : engine::Canvas::DrawOrder())
        if (OnScene(c, scene)) canvases.push_back(c);
    for (engine::Camera* camera : cameras) {
        RenderCamera(*camera, frame, target);
        ++m_stats.Cameras;
        // Canvases drawn for a camera go over that camera's picture, under later cameras.
        std::vector<engine::Canvas*> own;
        for (engine::Canvas* c : canvases)
            if (c->WorldCamera.Get() == camera) own.push_back(c);
        if (!own.empty()) RenderCanvases(own, target);
    }
    std::vector<engine::Canvas*> screen;
    for (engine::Canvas* c : canvases) {
        engine::Camera* cam = c->WorldCamera.Get();
        if (!cam || std::find(cameras.begin(), cameras.end(), cam) == cameras.end()) screen.push_back(c);
    }
    RenderCanvases(screen, target);
    m_cache.Sweep();
}

void GlRenderer::CollectMeshes(engine::Scene& scene, FrameData& frame) {
    for (engine::MeshRenderer* r : engine::MeshRenderer::All()) {
        if (!OnScene(r, scene) || !r->IsVisible() || !r->Mesh) continue;
        const GpuMesh* gpu = m_cache.Mesh(r->Mesh);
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
            if (item.CastShadows) {
                frame.Sign(item.Model.m, sizeof(item.Model.m));
                auto gpuId = reinterpret_cast<uintptr_t>(item.Gpu);
                frame.Sign(&gpuId, sizeof(gpuId));
                frame.Sign(&gpu->Version, sizeof(gpu->Version));
                frame.Sign(&sub, sizeof(sub));
                if (!frame.HasCasters) frame.Casters = bounds;
                frame.Casters.Encapsulate(bounds.Min());
                frame.Casters.Encapsulate(bounds.Max());
                frame.HasCasters = true;
            }
            frame.Items.push_back(std::move(item));
        }
    }
    for (engine::ParticleSystem* ps : engine::ParticleSystem::All()) {
        if (!OnScene(ps, scene) || !ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
        DrawItem item;
        item.Type = DrawItem::Kind::Particles;
        item.Source = ps;
        item.Material = ps->Render.Material.get();
        item.Queue = item.Material ? item.Material->RenderQueue() : engine::Material::kTransparentQueue;
        item.SortingOrder = ps->Render.SortingOrder;
        item.Centre = ps->GetTransform()->Position();
        frame.Items.push_back(std::move(item));
    }
    for (engine::TrailRenderer* t : engine::TrailRenderer::All()) {
        if (!OnScene(t, scene) || !t->IsVisible() || t->Points().empty()) continue;
        DrawItem item;
        item.Type = DrawItem::Kind::Trail;
        item.Source = t;
        item.Material = t->SharedMaterial(0).get();
        item.Queue = item.Material ? item.Material->RenderQueue() : engine::Material::kTransparentQueue;
        if (item.Queue < engine::Material::kTransparentQueue &&
            (!item.Material || item.Material->Shader != engine::ShaderKind::Unlit))
            item.Queue = engine::Material::kTransparentQueue;
        item.SortingLayer = t->SortingLayer;
        item.SortingOrder = t->SortingOrder;
        item.Centre = t->GetTransform()->Position();
        frame.Items.push_back(std::move(item));
    }
    for (engine::SpriteRenderer* s : engine::SpriteRenderer::All()) {
        if (!OnScene(s, scene) || !s->IsVisible()) continue;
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
        BuildSprite(item);
        frame.Items.push_back(std::move(item));
    }
}

void GlRenderer::RenderShadowMap(FrameData& frame) {
    Vector3 f = Light.Direction.Normalized();
    frame.Sign(&f, sizeof(f));
    // Most frames nothing that casts a shadow moves: the map from before still holds.
    if (m_hasShadows && m_shadowSize == Light.ShadowMapSize && frame.CasterSignature == m_shadowSignature)
        return;
    m_hasShadows = false;
    m_shadowSignature = frame.CasterSignature;
    if (!frame.HasCasters || Light.ShadowStrength <= 0 || Light.ShadowMapSize <= 0) return;
    if (m_shadowSize != Light.ShadowMapSize) {
        if (!m_shadowTexture) glGenTextures(1, &m_shadowTexture);
        if (!m_shadowFramebuffer) glGenFramebuffers(1, &m_shadowFramebuffer);
        m_shadowSize = Light.ShadowMapSize;
        glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_shadowSize, m_shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Light.ShadowMapSize = 0; // no shadows rather than a broken picture
            return;
        }
    }

    // The light's view: an orthographic box around everything that casts a shadow.
    Vector3 hint = std::fabs(f.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
    Vector3 r = Vector3::Cross(f, hint).Normalized();
    Vector3 u = Vector3::Cross(r, f);
    Matrix4x4 view;
    view.At(0, 0) = r.x, view.At(0, 1) = r.y, view.At(0, 2) = r.z;
    view.At(1, 0) = u.x, view.At(1, 1) = u.y, view.At(1, 2) = u.z;
    view.At(2, 0) = -f.x, view.At(2, 1) = -f.y, view.At(2, 2) = -f.z;
    Vector3 lo = frame.Casters.Min(), hi = frame.Casters.Max();
    float minX = 1e30f, minY = 1e30f, minZ = 1e30f, maxX = -1e30f, maxY = -1e30f, maxZ = -1e30f;
    for (int i = 0; i < 8; ++i) {
        Vector3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vector3 q = view.MultiplyPoint3x4(p);
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
    }
    const float margin = 0.25f;
    Matrix4x4 proj = Matrix4x4::Orthographic(minX - margin, maxX + margin, minY - margin, maxY + margin,
                                             -maxZ - 2.f, -minZ + 2.f);
    m_lightViewProjection = proj * view;
    float extent = std::max(maxX - minX, maxY - minY) + 2 * margin;
    m_shadowTexel = 1.f / float(m_shadowSize);
    m_normalOffset = extent / float(m_shadowSize) * 1.5f;

    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glViewport(0, 0, m_shadowSize, m_shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE); // open meshes (pits, planes) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    SetBlend(0);
    m_depth.Use();
    SetMatrix(m_depthViewProjection, m_lightViewProjection);
    for (const DrawItem& item : frame.Items) {
        if (item.Type != DrawItem::Kind::Mesh || !item.CastShadows) continue;
        SetMatrix(m_depthModel, item.Model);
        const GpuMesh::Range& range = item.Gpu->SubMeshes[size_t(item.SubMesh)];
        glBindVertexArray(item.Gpu->Vao);
        glDrawElements(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT, BufferOffset(range.Offset));
        ++m_stats.DrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_hasShadows = true;
}

void GlRenderer::RenderCamera(engine::Camera& camera, FrameData& frame, const RenderTarget& target) {
    engine::Rect px = camera.PixelRect();
    // The engine lays the screen out at the device's size; the target may differ (a picture
    // taken at another size), so the viewport scales with it.
    const engine::DeviceInfo& info = engine::Device::Info();
    float sx = info.ScreenWidth > 0 ? float(target.Width) / float(info.ScreenWidth) : 1.f;
    float sy = info.ScreenHeight > 0 ? float(target.Height) / float(info.ScreenHeight) : 1.f;
    GLint x = GLint(std::lround(px.x * sx)), y = GLint(std::lround(px.y * sy));
    GLsizei w = GLsizei(std::lround(px.width * sx)), h = GLsizei(std::lround(px.height * sy));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (camera.ClearMode == engine::Camera::Clear::SolidColor) {
        const Color& c = camera.ClearColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.ClearMode == engine::Camera::Clear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    Vector3 eye = camera.GetTransform()->Position();
    std::vector<DrawItem*> opaque, transparent;
    for (DrawItem& item : frame.Items) {
        if (!InMask(item.Source, camera.CullingMask)) continue;
        Vector3 d = item.Centre - eye;
        item.Distance = d.SqrMagnitude();
        if (item.Queue < engine::Material::kTransparentQueue)
            opaque.push_back(&item);
        else
            transparent.push_back(&item);
    }
    DrawOpaque(opaque, frame, camera);
    DrawTransparent(transparent, frame, camera);
}

void GlRenderer::DrawMesh(const DrawItem& item, MeshProgram& program) {
    const engine::Material& m = *item.Material;
    SetMatrix(program.Model, item.Model);
    if (program.NormalMatrix >= 0) SetMatrix(program.NormalMatrix, item.Normal);
    glUniform4f(program.UvTransform, m.MainTextureScale.x, m.MainTextureScale.y, m.MainTextureOffset.x,
                m.MainTextureOffset.y);
    SetColor(program.Color, m.Color);
    if (program.ShadowAmount >= 0)
        glUniform1f(program.ShadowAmount, item.ReceiveShadows && m_hasShadows ? Light.ShadowStrength : 0.f);
    if (m.MainTexture) {
        glActiveTexture(GL_TEXTURE0);
        m_cache.BindTexture(m.MainTexture);
    }
    // The view mirrors z (a left-handed world), so front faces wind clockwise on screen; a
    // mirrored object turns that round once more.
    glFrontFace(item.Mirrored ? GL_CCW : GL_CW);
    const GpuMesh::Range& range = item.Gpu->SubMeshes[size_t(item.SubMesh)];
    glBindVertexArray(item.Gpu->Vao);
    glDrawElements(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT, BufferOffset(range.Offset));
    ++m_stats.DrawCalls;
    m_stats.Triangles += range.Count / 3;
}

void GlRenderer::SetFrameUniforms(MeshProgram& program, const Matrix4x4& viewProjection, const Vector3& eye) {
    program.Program.Use();
    SetMatrix(program.ViewProjection, viewProjection);
    if (!program.Lit) return;
    Vector3 toLight = -Light.Direction.Normalized();
    SetMatrix(program.LightViewProjection, m_lightViewProjection);
    glUniform1f(program.NormalOffset, m_normalOffset);
    glUniform3f(program.LightDirection, toLight.x, toLight.y, toLight.z);
    SetColor3(program.LightColor, Light.LightColor);
    SetColor3(program.SkyColor, Light.SkyColor);
    SetColor3(program.GroundColor, Light.GroundColor);
    glUniform3f(program.CameraPosition, eye.x, eye.y, eye.z);
    glUniform1f(program.ShadowTexel, m_shadowTexel);
}

void GlRenderer::DrawOpaque(const std::vector<DrawItem*>& items, FrameData& frame,
                            const engine::Camera& camera) {
    (void)frame;
    std::vector<DrawItem*> sorted = items;
    // By queue, then near to far: the software rasteriser skips hidden pixels early.
    std::stable_sort(sorted.begin(), sorted.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->Queue != b->Queue) return a->Queue < b->Queue;
        return a->Distance < b->Distance;
    });
    Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    Vector3 eye = camera.GetTransform()->Position();
    for (MeshProgram* p : {&m_lit[0], &m_lit[1], &m_unlit[0], &m_unlit[1]})
        SetFrameUniforms(*p, viewProjection, eye);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_hasShadows ? m_shadowTexture : 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    SetBlend(0);
    const MeshProgram* current = nullptr;
    for (DrawItem* item : sorted) {
        if (item->Type == DrawItem::Kind::Mesh) {
            MeshProgram& program = Program(*item->Material);
            if (current != &program) {
                program.Program.Use();
                current = &program;
            }
            // Blended kinds in an opaque queue still blend.
            engine::ShaderKind k = item->Material->Shader;
            SetBlend(k == engine::ShaderKind::Transparent ? 1 : k == engine::ShaderKind::Additive ? 2 : 0);
            DrawMesh(*item, program);
        } else {
            glDisable(GL_CULL_FACE);
            if (item->Type == DrawItem::Kind::Particles) BuildParticles(*item, camera);
            if (item->Type == DrawItem::Kind::Trail) BuildTrail(*item, camera);
            m_unlit[1].Program.Use();
            current = &m_unlit[1];
            SetBlend(0);
            DrawDynamic(item->Vertices, item->Material, item->Fallback ? item->Fallback : m_white);
            glEnable(GL_CULL_FACE);
        }
    }
    SetBlend(0);
}

void GlRenderer::DrawTransparent(std::vector<DrawItem*>& items, FrameData& frame,
                                 const engine::Camera& camera) {
    (void)frame;
    (void)camera;
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->Queue != b->Queue) return a->Queue < b->Queue;
        if (a->SortingLayer != b->SortingLayer) return a->SortingLayer < b->SortingLayer;
        if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
        return a->Distance > b->Distance;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const MeshProgram* current = nullptr;
    for (DrawItem* item : items) {
        engine::ShaderKind kind = item->Material ? item->Material->Shader : engine::ShaderKind::Additive;
        SetBlend(kind == engine::ShaderKind::Additive ? 2 : 1);
        if (item->Type == DrawItem::Kind::Mesh) {
            MeshProgram& program = Program(*item->Material);
            if (current != &program) {
                program.Program.Use();
                current = &program;
            }
            DrawMesh(*item, program);
            continue;
        }
        if (item->Type == DrawItem::Kind::Particles) BuildParticles(*item, camera);
        if (item->Type == DrawItem::Kind::Trail) BuildTrail(*item, camera);
        m_unlit[1].Program.Use();
        current = &m_unlit[1];
        DrawDynamic(item->Vertices, item->Material, item->Fallback ? item->Fallback : m_disc);
    }
    glDepthMask(GL_TRUE);
    SetBlend(0);
}

void GlRenderer::DrawDynamic(const std::vector<float>& vertices, const engine::Material* material,
                             const std::shared_ptr<const engine::Texture>& fallback) {
    if (vertices.empty()) return;
    MeshProgram& p = m_unlit[1];
    SetMatrix(p.Model, Matrix4x4::Identity());
    SetColor(p.Color, material ? material->Color : Color::White());
    if (material)
        glUniform4f(p.UvTransform, material->MainTextureScale.x, material->MainTextureScale.y,
                    material->MainTextureOffset.x, material->MainTextureOffset.y);
    else
        glUniform4f(p.UvTransform, 1, 1, 0, 0);
    glActiveTexture(GL_TEXTURE0);
    if (!(material && m_cache.BindTexture(material->MainTexture))) m_cache.BindTexture(fallback);
    glBindVertexArray(m_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    GLsizei count = GLsizei(vertices.size() / kStride);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++m_stats.DrawCalls;
    m_stats.Triangles += count / 3;
}

void GlRenderer::BuildParticles(DrawItem& item, const engine::Camera& camera) {
    const auto& ps = *static_cast<const engine::ParticleSystem*>(item.Source);
    item.Vertices.clear();
    Matrix4x4 toWorld = ps.SimulationToWorld();
    Matrix4x4 view = camera.ViewMatrix();
    Vector3 right{view.At(0, 0), view.At(0, 1), view.At(0, 2)};
    Vector3 up{view.At(1, 0), view.At(1, 1), view.At(1, 2)};
    Vector3 eye = camera.GetTransform()->Position();
    std::vector<const engine::ParticleSystem::Particle*> order;
    order.reserve(ps.Particles().size());
    for (const auto& p : ps.Particles())
        order.push_back(&p);
    bool blended = item.Queue >= engine::Material::kTransparentQueue;
    if (blended && !(item.Material && item.Material->Shader == engine::ShaderKind::Additive)) {
        std::sort(order.begin(), order.end(), [&](auto* a, auto* b) {
            return (toWorld.MultiplyPoint3x4(a->Position) - eye).SqrMagnitude() >
                   (toWorld.MultiplyPoint3x4(b->Position) - eye).SqrMagnitude();
        });
    }
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (const auto* p : order) {
        Vector3 c = toWorld.MultiplyPoint3x4(p->Position);
        float half = p->Size * 0.5f;
        float a = p->Rotation * engine::math::Deg2Rad;
        float cs = std::cos(a), sn = std::sin(a);
        Vector3 rx = (right * cs + up * sn) * half, ry = (up * cs - right * sn) * half;
        Vector3 q[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
        PushQuad(item.Vertices, q, uv, p->Color);
    }
    // Paper bits of an opaque effect are plain squares; glowing ones are soft dots.
    item.Fallback = blended ? m_disc : m_white;
}

void GlRenderer::BuildTrail(DrawItem& item, const engine::Camera& camera) {
    const auto& trail = *static_cast<const engine::TrailRenderer*>(item.Source);
    item.Vertices.clear();
    std::vector<engine::TrailRenderer::Point> points = trail.Points();
    double now = engine::Time::GameTime();
    Vector3 head = trail.GetTransform()->Position();
    if (points.empty() || Vector3::Distance(points.back().Position, head) > 1e-4f)
        points.push_back({head, now});
    if (points.size() < 2 || trail.Time <= 0) return;
    Vector3 eye = camera.GetTransform()->Position();
    auto sideAt = [&](size_t i) {
        Vector3 dir =
            points[std::min(i + 1, points.size() - 1)].Position - points[i > 0 ? i - 1 : 0].Position;
        Vector3 side = Vector3::Cross(dir, eye - points[i].Position).Normalized();
        return side;
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        float age0 = float(now - points[i].Time) / trail.Time,
              age1 = float(now - points[i + 1].Time) / trail.Time;
        age0 = engine::math::Clamp01(age0), age1 = engine::math::Clamp01(age1);
        float w0 = engine::math::LerpUnclamped(trail.StartWidth, trail.EndWidth, age0) * 0.5f;
        float w1 = engine::math::LerpUnclamped(trail.StartWidth, trail.EndWidth, age1) * 0.5f;
        Color c0 = Color::Lerp(trail.StartColor, trail.EndColor, age0);
        Color c1 = Color::Lerp(trail.StartColor, trail.EndColor, age1);
        Vector3 s0 = sideAt(i) * w0, s1 = sideAt(i + 1) * w1;
        const Vector3& p0 = points[i].Position;
        const Vector3& p1 = points[i + 1].Position;
        PushVertex(item.Vertices, p0 - s0, 0, age0, c0);
        PushVertex(item.Vertices, p0 + s0, 1, age0, c0);
        PushVertex(item.Vertices, p1 + s1, 1, age1, c1);
        PushVertex(item.Vertices, p0 - s0, 0, age0, c0);
        PushVertex(item.Vertices, p1 + s1, 1, age1, c1);
        PushVertex(item.Vertices, p1 - s1, 0, age1, c1);
    }
    item.Fallback = m_white;
}

void GlRenderer::BuildSprite(DrawItem& item) {
    const auto& s = *static_cast<const engine::SpriteRenderer*>(item.Source);
    item.Vertices.clear();
    const auto& sprite = s.Sprite();
    engine::Vector2 pivot = sprite ? sprite->Pivot : engine::Vector2{0.5f, 0.5f};
    float x0 = -pivot.x * s.Size.x, x1 = x0 + s.Size.x;
    float y0 = -pivot.y * s.Size.y, y1 = y0 + s.Size.y;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite && sprite->SourceTexture && sprite->SourceTexture->Width() > 0) {
        float tw = float(sprite->SourceTexture->Width()), th = float(sprite->SourceTexture->Height());
        u0 = sprite->TextureRect.x / tw, u1 = (sprite->TextureRect.x + sprite->TextureRect.width) / tw;
        v0 = sprite->TextureRect.y / th, v1 = (sprite->TextureRect.y + sprite->TextureRect.height) / th;
        if (s.Mode == engine::SpriteRenderer::DrawMode::Tiled) {
            engine::Vector2 size = sprite->WorldSize();
            if (size.x > 0 && size.y > 0)
                u1 = u0 + (u1 - u0) * s.Size.x / size.x, v1 = v0 + (v1 - v0) * s.Size.y / size.y;
        }
        item.Fallback = sprite->SourceTexture;
    } else {
        item.Fallback = m_white;
    }
    if (s.FlipX) std::swap(u0, u1);
    if (s.FlipY) std::swap(v0, v1);
    const Matrix4x4& m = s.GetTransform()->LocalToWorldMatrix();
    Vector3 q[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                    m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    PushQuad(item.Vertices, q, uv, s.Color);
}

// ---- UI ----

void GlRenderer::RenderCanvases(const std::vector<engine::Canvas*>& canvases, const RenderTarget& target) {
    if (canvases.empty()) return;
    const engine::DeviceInfo& info = engine::Device::Info();
    glViewport(0, 0, target.Width, target.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    SetBlend(1);
    m_ui.Use();
    // Layout is in the device's screen pixels; the target may be another size.
    float w = info.ScreenWidth > 0 ? float(info.ScreenWidth) : float(target.Width);
    float h = info.ScreenHeight > 0 ? float(info.ScreenHeight) : float(target.Height);
    SetMatrix(m_uiProjection, Matrix4x4::Orthographic(0, w, 0, h, -1, 1));
    glBindVertexArray(m_uiVao);
    m_uiVertices.clear();
    m_uiTextureBound = nullptr;
    m_uiTextureHeld.reset();
    m_uiDistanceFieldBound = false;
    for (engine::Canvas* canvas : canvases) {
        float scale = canvas->ScaleFactor();
        for (engine::Graphic* g : canvas->Graphics()) {
            if (auto* image = dynamic_cast<engine::Image*>(g))
                DrawImage(*image);
            else if (auto* label = dynamic_cast<engine::Label*>(g))
                DrawLabel(*label, scale);
        }
    }
    UiFlush();
    m_uiTextureHeld.reset();
    glDepthMask(GL_TRUE);
    SetBlend(0);
}

void GlRenderer::UiUse(const std::shared_ptr<const engine::Texture>& texture, bool distanceField) {
    const engine::Texture* t = distanceField ? nullptr : texture.get();
    if (!m_uiVertices.empty() && t == m_uiTextureBound && distanceField == m_uiDistanceFieldBound) return;
    UiFlush();
    m_uiTextureBound = t;
    m_uiTextureHeld = distanceField ? nullptr : texture;
    m_uiDistanceFieldBound = distanceField;
}

void GlRenderer::UiFlush() {
    if (m_uiVertices.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    if (m_uiDistanceFieldBound) {
        if (m_fontVersion != m_font.Version()) {
            const auto& field = m_font.Pixels();
            std::vector<uint8_t> rgba(field.size() * 4);
            for (size_t i = 0; i < field.size(); ++i)
                std::fill_n(&rgba[i * 4], 4, field[i]);
            m_fontTexture->SetPixels(std::move(rgba));
            m_fontVersion = m_font.Version();
        }
        m_cache.BindTexture(m_fontTexture);
    } else if (!m_cache.BindTexture(m_uiTextureHeld)) {
        m_cache.BindTexture(m_white);
    }
    m_ui.Use();
    glUniform1f(m_uiDistanceField, m_uiDistanceFieldBound ? 1.f : 0.f);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_uiVertices.size() * sizeof(float)), m_uiVertices.data(),
                 GL_STREAM_DRAW);
    GLsizei count = GLsizei(m_uiVertices.size() / 8);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++m_stats.DrawCalls;
    m_stats.Triangles += count / 3;
    m_uiVertices.clear();
}

void GlRenderer::UiVertex(float x, float y, float u, float v, const Color& c) {
    m_uiVertices.insert(m_uiVertices.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}

void GlRenderer::UiQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                        const Color& c, float shear) {
    UiVertex(x0, y0, u0, v0, c);
    UiVertex(x1, y0, u1, v0, c);
    UiVertex(x1 + shear, y1, u1, v1, c);
    UiVertex(x0, y0, u0, v0, c);
    UiVertex(x1 + shear, y1, u1, v1, c);
    UiVertex(x0 + shear, y1, u0, v1, c);
}

void GlRenderer::DrawImage(const engine::Image& image) {
    Color color = image.DrawColor();
    if (color.a <= 0.002f) return;
    engine::Rect rect = image.DrawRect(image.ScreenRect());
    if (rect.width <= 0 || rect.height <= 0) return;
    const auto& sprite = image.GetSprite();
    std::shared_ptr<const engine::Texture> texture = sprite ? sprite->SourceTexture : nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        float tw = float(texture->Width()), th = float(texture->Height());
        u0 = sprite->TextureRect.x / tw, u1 = (sprite->TextureRect.x + sprite->TextureRect.width) / tw;
        v0 = sprite->TextureRect.y / th, v1 = (sprite->TextureRect.y + sprite->TextureRect.height) / th;
    }
    UiUse(texture ? texture : m_white, false);
    auto uvAt = [&](float x, float y, float& u, float& v) {
        u = u0 + (u1 - u0) * (x - rect.x) / rect.width;
        v = v0 + (v1 - v0) * (y - rect.y) / rect.height;
    };
    using engine::Image;
    if (image.Type == Image::ImageType::Filled && image.Method == Image::FillMethod::Radial360) {
        float amount = image.FillAmount();
        if (amount <= 0) return;
        float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
        // Angles measured clockwise from straight down when filling clockwise, and the other way
        // round otherwise; the origin picks the starting side.
        const float startAngles[4] = {-engine::math::Pi / 2, 0, engine::math::Pi / 2, engine::math::Pi};
        float start = startAngles[std::clamp(image.FillOrigin, 0, 3)];
        float dir = image.FillClockwise ? -1.f : 1.f;
        float sweep = amount * 2 * engine::math::Pi;
        // Points on the rectangle's edge along the sweep, at fine steps (the rectangle's corners
        // fall between steps closely enough at 64 steps a turn).
        int steps = std::max(2, int(std::ceil(64 * amount)));
        auto edge = [&](float angle, float& x, float& y) {
            float dx = std::cos(angle), dy = std::sin(angle);
            float tx = std::fabs(dx) > 1e-6f ? (rect.width * 0.5f) / std::fabs(dx) : 1e30f;
            float ty = std::fabs(dy) > 1e-6f ? (rect.height * 0.5f) / std::fabs(dy) : 1e30f;
            float t = std::min(tx, ty);
            x = cx + dx * t, y = cy + dy * t;
        };
        float cu, cv;
        uvAt(cx, cy, cu, cv);
        for (int i = 0; i < steps; ++i) {
            float a0 = start + dir * sweep * float(i) / float(steps);
            float a1 = start + dir * sweep * float(i + 1) / float(steps);
            float x0, y0, x1, y1, uA, vA, uB, vB;
            edge(a0, x0, y0);
            edge(a1, x1, y1);
            uvAt(x0, y0, uA, vA);
            uvAt(x1, y1, uB, vB);
            UiVertex(cx, cy, cu, cv, color);
            UiVertex(x0, y0, uA, vA, color);
            UiVertex(x1, y1, uB, vB, color);
        }
        return;
    }
    engine::Rect fill = image.FillRect(rect);
    if (fill.width <= 0 || fill.height <= 0) return;
    float fu0, fv0, fu1, fv1;
    uvAt(fill.x, fill.y, fu0, fv0);
    uvAt(fill.x + fill.width, fill.y + fill.height, fu1, fv1);
    UiQuad(fill.x, fill.y, fill.x + fill.width, fill.y + fill.height, fu0, fv0, fu1, fv1, color);
}

void GlRenderer::DrawLabel(const engine::Label& label, float scaleFactor) {
    const auto& runs = label.Runs();
    if (runs.empty() || !m_font.HasFace(FontFace::Regular)) return;
    std::vector<Color> colors;
    colors.reserve(runs.size());
    bool visible = false;
    for (const auto& run : runs) {
        colors.push_back(label.RunColor(run));
        visible = visible || colors.back().a > 0.002f;
    }
    if (!visible) return;
    TextStyle style;
    style.SizePixels = float(label.FontSize) * scaleFactor;
    style.RunSizeScale = scaleFactor;
    style.Bold = label.Bold;
    style.Alignment = label.Alignment;
    std::vector<GlyphQuad> quads = LayoutText(m_font, runs, colors, style, label.ScreenRect());
    if (quads.empty()) return;
    UiUse(nullptr, true);
    for (const GlyphQuad& q : quads)
        UiQuad(q.X0, q.Y0, q.X1, q.Y1, q.U0, q.V0, q.U1, q.V1, q.Tint, q.Shear);
    m_stats.Glyphs += int(quads.size());
}

} // namespace bp::platform::gl
