#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "platform/gl/EffectGeometry.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlState.h"
#include "platform/gl/RenderItems.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

// The mesh passes: the shadow map from the light, then for each camera the opaque items near to
// far in batches of copies (instanced, or from their bake once they hold still) and the
// see-through ones far to near, effects among them with geometry built on the CPU. A batch goes where its
// nearest copy would: where two surfaces meet at the same depth (a belt's frame on the floor), the one drawn
// later shows, so a seam of such pixels can differ from drawing every item alone in its own place.

namespace bp::platform::gl {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// Layer 3 with mask 8 gives 8 >> 3 = 1, so it is seen. A layer outside 0 to 31 has no bit in the
// mask and is seen by every camera; testing that first also avoids an undefined shift.
bool InMask(const engine::Component* c, int mask) {
    int layer = c->GetGameObject()->Layer;
    return layer < 0 || layer > 31 || (mask >> layer) & 1;
}

void SetColor(ShaderProgram& p, GLint location, const Color& c) {
    p.Set(location, {c.r, c.g, c.b, c.a});
}
void SetColor3(ShaderProgram& p, GLint location, const Color& c) {
    p.Set(location, {c.r, c.g, c.b});
}
void SetUvTransform(ShaderProgram& p, GLint location, const engine::Material* m) {
    if (m)
        p.Set(location,
              {m->MainTextureScale.x, m->MainTextureScale.y, m->MainTextureOffset.x, m->MainTextureOffset.y});
    else
        p.Set(location, {1, 1, 0, 0});
}

// Blended kinds blend in any queue.
BlendMode BlendOf(engine::ShaderKind kind) {
    // A kind that is neither Transparent nor Additive draws without blending.
    return kind == engine::ShaderKind::Transparent ? BlendMode::Alpha
           : kind == engine::ShaderKind::Additive  ? BlendMode::Additive
                                                   : BlendMode::Off;
}

// A square depth texture to draw shadow casters into and to compare against; false if the
// driver cannot draw into it.
bool MakeDepthTarget(GLuint& texture, GLuint& framebuffer, int size) {
    if (!texture) glGenTextures(1, &texture);
    if (!framebuffer) glGenFramebuffers(1, &framebuffer);
    state::BindTexture(texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace

void GlRenderer::MeshProgram::Resolve(bool lit) {
    ShaderProgram& p = Program;
    Lit = lit;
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
    Specular = p.Uniform("uSpecular");
    SoftShadows = p.Uniform("uSoftShadows");
    p.Use();
    if (Texture >= 0) glUniform1i(Texture, 0);
    if (ShadowMap >= 0) glUniform1i(ShadowMap, 1);
}

// Just the Lit kind gets a lit program: a Lit material without a texture picks m_lit[0], a
// textured Additive one m_unlit[1].
GlRenderer::MeshProgram& GlRenderer::Program(const engine::Material& material) {
    int textured = material.MainTexture ? 1 : 0;
    return material.Shader == engine::ShaderKind::Lit ? m_lit[textured] : m_unlit[textured];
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
        m_shadowSize = Light.ShadowMapSize;
        m_layerValid = false;
        m_layerWorks = MakeDepthTarget(m_layerTexture, m_layerFramebuffer, m_shadowSize);
        if (!MakeDepthTarget(m_shadowTexture, m_shadowFramebuffer, m_shadowSize)) {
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

    // The casters in the order of their rows, where those of one mesh and sub-mesh lie side by
    // side: each run of them on the same side of the layer (below) is one call.
    std::vector<const DrawItem*> casters;
    for (const DrawItem& item : frame.Items)
        if (item.Type == DrawItem::Kind::Mesh && item.CastShadows) casters.push_back(&item);
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->Row < b->Row; });
    // The casters that stood still since the last frame are kept in a layer of their own; each
    // pass copies it and draws only the others over it. The map holds the nearest depth of every
    // caster either way, so the picture is the same as drawing them all.
    std::vector<uint64_t> keys;
    keys.reserve(casters.size());
    for (const DrawItem* item : casters)
        keys.push_back(item->CasterKey);
    std::sort(keys.begin(), keys.end());
    std::vector<uint64_t> settled;
    std::set_intersection(keys.begin(), keys.end(), m_previousKeys.begin(), m_previousKeys.end(),
                          std::back_inserter(settled));
    bool layerHolds = m_layerValid && settled == m_layerKeys &&
                      std::equal(std::begin(m_lightViewProjection.m), std::end(m_lightViewProjection.m),
                                 std::begin(m_layerViewProjection.m));

    glViewport(0, 0, m_shadowSize, m_shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE); // open meshes (pits, planes) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    m_blend.Set(BlendMode::Off);
    m_depth.Use();
    m_depth.SetMatrix(m_depthViewProjection, m_lightViewProjection.m);
    auto inTheLayer = [&](const DrawItem* item) {
        return std::binary_search(m_layerKeys.begin(), m_layerKeys.end(), item->CasterKey);
    };
    auto drawCasters = [&](bool inLayer) {
        for (size_t i = 0, n = 1; i < casters.size(); i += n) {
            const DrawItem& first = *casters[i];
            const bool side = inTheLayer(&first);
            for (n = 1; Batching && i + n < casters.size(); ++n) {
                const DrawItem& next = *casters[i + n];
                if (next.Row != first.Row + n || next.Gpu != first.Gpu || next.SubMesh != first.SubMesh ||
                    inTheLayer(&next) != side)
                    break;
            }
            if (side != inLayer) continue;
            const GpuMesh::Range& range = first.Gpu->SubMeshes[size_t(first.SubMesh)];
            m_rows.Bind(m_cache, *first.Gpu, first.Row);
            glDrawElementsInstanced(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT, BufferOffset(range.Offset),
                                    GLsizei(n));
            ++m_stats.DrawCalls;
        }
    };
    bool layerDrawn = false;
    if (!m_layerWorks) {
        m_layerKeys.clear();
    } else if (!layerHolds) {
        m_layerKeys = std::move(settled);
        m_layerViewProjection = m_lightViewProjection;
        m_layerValid = true;
        glBindFramebuffer(GL_FRAMEBUFFER, m_layerFramebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(true);
        layerDrawn = true;
    }
    m_previousKeys = std::move(keys);

    const TexelRect whole{0, 0, m_shadowSize, m_shadowSize};
    if (m_layerKeys.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
        m_overLayer = whole;
    } else {
        // A fresh layer is copied whole. Otherwise only the casters outside the layer moved
        // (any other change draws the layer again), so the map differs from the layer only where
        // the last pass drew them: only that is copied back. On a software rasteriser a copy of
        // the whole map costs more than the rest of the pass.
        const TexelRect copy = layerDrawn ? whole : m_overLayer;
        m_overLayer = {};
        for (const DrawItem* item : casters)
            if (!inTheLayer(item)) m_overLayer = m_overLayer.Union(Footprint(item->Bounds));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_layerFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_shadowFramebuffer);
        if (!copy.Empty())
            glBlitFramebuffer(copy.X0, copy.Y0, copy.X1, copy.Y1, copy.X0, copy.Y0, copy.X1, copy.Y1,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    }
    drawCasters(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_hasShadows = true;
}

GlRenderer::TexelRect GlRenderer::TexelRect::Union(const TexelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(X0, o.X0), std::min(Y0, o.Y0), std::max(X1, o.X1), std::max(Y1, o.Y1)};
}

GlRenderer::TexelRect GlRenderer::Footprint(const engine::Bounds& bounds) const {
    const Vector3 lo = bounds.Min(), hi = bounds.Max();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The light's projection is orthographic: no divide.
        const Vector3 q = m_lightViewProjection.MultiplyPoint3x4(
            {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    // From -1..1 to texels, with a margin of two for the rasteriser's rounding.
    const float half = float(m_shadowSize) / 2;
    auto lower = [&](float v) { return std::clamp(int(std::floor((v + 1) * half)) - 2, 0, m_shadowSize); };
    auto upper = [&](float v) { return std::clamp(int(std::ceil((v + 1) * half)) + 2, 0, m_shadowSize); };
    return {lower(minX), lower(minY), upper(maxX), upper(maxY)};
}

// Writes each visible item's Distance for this camera, so cameras sharing a frame must be drawn
// one after another.
void GlRenderer::RenderCamera(engine::Camera& camera, FrameData& frame, const RenderTarget& target) {
    engine::Rect px = camera.PixelRect();
    // The engine lays the screen out at the device's size; the target may differ (a picture
    // taken at another size), so the viewport scales with it.
    const engine::DeviceInfo& info = engine::Device::Info();
    // A 1080 wide screen drawn to a 540 wide target gives 0.5, so x = 100 becomes 50. An unknown
    // screen size leaves the rectangle unscaled.
    float sx = info.ScreenWidth > 0 ? float(target.Width) / float(info.ScreenWidth) : 1.f;
    float sy = info.ScreenHeight > 0 ? float(target.Height) / float(info.ScreenHeight) : 1.f;
    GLint x = GLint(std::lround(px.x * sx)), y = GLint(std::lround(px.y * sy));
    GLsizei w = GLsizei(std::lround(px.width * sx)), h = GLsizei(std::lround(px.height * sy));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport; without the scissor it would wipe the other cameras' parts of
    // the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    // Any other clear mode keeps both the colour and the depth already there.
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
        // The square orders items just as the distance would, without a root.
        item.Distance = d.SqrMagnitude();
        // The queue decides, not the shader kind, and kTransparentQueue itself counts as
        // see-through. The pointers refer into frame.Items, which must not grow or shrink until
        // both passes are done.
        if (item.Queue < engine::Material::kTransparentQueue)
            opaque.push_back(&item);
        else
            transparent.push_back(&item);
    }
    // Called even with no opaque items, because it sets the camera's uniforms for the see-through
    // pass as well.
    DrawOpaque(opaque, camera);
    DrawTransparent(transparent, camera);
}

void GlRenderer::SetItemState(const DrawItem& item, MeshProgram& program) {
    const engine::Material& m = *item.Material;
    ShaderProgram& p = program.Program;
    SetUvTransform(p, program.UvTransform, &m);
    SetColor(p, program.Color, m.Color);
    p.Set(program.ShadowAmount, {item.ReceiveShadows && m_hasShadows ? Light.ShadowStrength : 0.f});
    p.Set(program.Specular, {m.Specular});
    if (m.MainTexture) {
        state::ActiveTexture(GL_TEXTURE0);
        m_cache.BindTexture(m.MainTexture);
    }
    // The view mirrors z (a left-handed world), so front faces wind clockwise on screen; a
    // mirrored object turns that round once more.
    state::FrontFace(item.Mirrored ? GL_CCW : GL_CW);
}

void GlRenderer::DrawMesh(const DrawItem& item, MeshProgram& program, int count) {
    SetItemState(item, program);
    const GpuMesh::Range& range = item.Gpu->SubMeshes[size_t(item.SubMesh)];
    m_rows.Bind(m_cache, *item.Gpu, item.Row);
    glDrawElementsInstanced(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT, BufferOffset(range.Offset), count);
    ++m_stats.DrawCalls;
    m_stats.Triangles += range.Count / 3 * count;
}

bool GlRenderer::DrawBaked(const std::vector<DrawItem*>& batch, MeshProgram& program, int cullingMask) {
    // A batch of one is one draw either way.
    if (!BakeStillBatches || !Batching || batch.size() < 2) return false;
    const DrawItem& first = *batch.front();
    m_members.clear();
    for (const DrawItem* item : batch)
        m_members.push_back({&item->Model, &item->Normal});
    const auto [mesh, sub, material, mirrored, shadows] = first.BatchKey();
    bool baked = false;
    const BakedBatches::Bake* bake = m_bakes.Find(
        {mesh, sub, material, mirrored, shadows, cullingMask},
        static_cast<const engine::MeshRenderer*>(first.Source)->Mesh, first.SubMesh, m_members, baked);
    m_stats.Bakes += baked ? 1 : 0;
    if (!bake) return false;
    // Every copy winds as the first does (mirroring is in the key): the bake's world-space
    // triangles face the screen as the instances' would.
    SetItemState(first, program);
    state::BindVertexArray(bake->Vao);
    glDrawElements(GL_TRIANGLES, bake->Count, GL_UNSIGNED_INT, nullptr);
    ++m_stats.DrawCalls;
    ++m_stats.BakedDraws;
    m_stats.Triangles += bake->Count / 3;
    return true;
}

void GlRenderer::SetFrameUniforms(MeshProgram& program, const Matrix4x4& viewProjection, const Vector3& eye) {
    ShaderProgram& p = program.Program;
    p.SetMatrix(program.ViewProjection, viewProjection.m);
    if (!program.Lit) return;
    Vector3 toLight = -Light.Direction.Normalized();
    p.SetMatrix(program.LightViewProjection, m_lightViewProjection.m);
    p.Set(program.NormalOffset, {m_normalOffset});
    p.Set(program.LightDirection, {toLight.x, toLight.y, toLight.z});
    SetColor3(p, program.LightColor, Light.LightColor);
    SetColor3(p, program.SkyColor, Light.SkyColor);
    SetColor3(p, program.GroundColor, Light.GroundColor);
    p.Set(program.CameraPosition, {eye.x, eye.y, eye.z});
    p.Set(program.ShadowTexel, {m_shadowTexel});
    p.Set(program.SoftShadows, {RenderScale < 1 ? 0.f : 1.f});
}

std::vector<std::vector<GlRenderer::DrawItem*>>
GlRenderer::Batches(const std::vector<DrawItem*>& sorted) const {
    // Each batch goes where its nearest item was: the depth test keeps the picture, though what
    // is drawn over may be shaded first. Blended kinds and effects stay alone, in their place.
    std::vector<std::vector<DrawItem*>> batches;
    std::map<decltype(DrawItem{}.BatchKey()), size_t> open;
    for (DrawItem* item : sorted) {
        const bool joins = Batching && item->Type == DrawItem::Kind::Mesh &&
                           BlendOf(item->Material->Shader) == BlendMode::Off;
        if (!joins) {
            batches.push_back({item});
            continue;
        }
        auto [at, fresh] = open.try_emplace(item->BatchKey(), batches.size());
        if (fresh)
            batches.push_back({item});
        else
            batches[at->second].push_back(item);
    }
    return batches;
}

void GlRenderer::DrawOpaque(const std::vector<DrawItem*>& items, const engine::Camera& camera) {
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
    state::ActiveTexture(GL_TEXTURE1);
    state::BindTexture(m_hasShadows ? m_shadowTexture : 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    m_blend.Set(BlendMode::Off);
    for (std::vector<DrawItem*>& batch : Batches(sorted)) {
        DrawItem* item = batch.front();
        if (item->Type == DrawItem::Kind::Mesh) {
            MeshProgram& program = Program(*item->Material);
            program.Program.Use();
            // Blended kinds in an opaque queue still blend.
            m_blend.Set(BlendOf(item->Material->Shader));
            // One call for each run of consecutive rows (a camera that leaves some out splits it).
            std::sort(batch.begin(), batch.end(),
                      [](const DrawItem* a, const DrawItem* b) { return a->Row < b->Row; });
            if (DrawBaked(batch, program, camera.CullingMask)) continue;
            for (size_t i = 0, n = 1; i < batch.size(); i += n) {
                for (n = 1; i + n < batch.size() && batch[i + n]->Row == batch[i]->Row + n;)
                    ++n;
                DrawMesh(*batch[i], program, int(n));
            }
        } else {
            glDisable(GL_CULL_FACE);
            BuildEffect(*item, camera);
            m_unlit[1].Program.Use();
            m_blend.Set(BlendMode::Off);
            DrawDynamic(item->Vertices, item->Material, item->Fallback ? item->Fallback : m_white);
            glEnable(GL_CULL_FACE);
        }
    }
    m_blend.Set(BlendMode::Off);
}

void GlRenderer::DrawTransparent(std::vector<DrawItem*>& items, const engine::Camera& camera) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->Queue != b->Queue) return a->Queue < b->Queue;
        if (a->SortingLayer != b->SortingLayer) return a->SortingLayer < b->SortingLayer;
        if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
        return a->Distance > b->Distance;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (DrawItem* item : items) {
        engine::ShaderKind kind = item->Material ? item->Material->Shader : engine::ShaderKind::Additive;
        m_blend.Set(kind == engine::ShaderKind::Additive ? BlendMode::Additive : BlendMode::Alpha);
        if (item->Type == DrawItem::Kind::Mesh) {
            MeshProgram& program = Program(*item->Material);
            program.Program.Use();
            DrawMesh(*item, program, 1);
            continue;
        }
        BuildEffect(*item, camera);
        m_unlit[1].Program.Use();
        DrawDynamic(item->Vertices, item->Material, item->Fallback ? item->Fallback : m_disc);
    }
    glDepthMask(GL_TRUE);
    m_blend.Set(BlendMode::Off);
}

void GlRenderer::DrawDynamic(const std::vector<float>& vertices, const engine::Material* material,
                             const std::shared_ptr<const engine::Texture>& fallback) {
    if (vertices.empty()) return;
    MeshProgram& p = m_unlit[1];
    SetColor(p.Program, p.Color, material ? material->Color : Color::White());
    SetUvTransform(p.Program, p.UvTransform, material);
    state::ActiveTexture(GL_TEXTURE0);
    if (!(material && m_cache.BindTexture(material->MainTexture))) m_cache.BindTexture(fallback);
    // Set at each effect, not once: nothing then rests on the context keeping its current
    // attribute values through the instanced draws between.
    InstanceRows::SetIdentity();
    m_effects.Draw(vertices, m_stats);
}

// Fills the item's Vertices and Fallback for one camera, so it must run just before the draw; the
// next camera overwrites them. Meshes pass through untouched.
void GlRenderer::BuildEffect(DrawItem& item, const engine::Camera& camera) {
    if (item.Type == DrawItem::Kind::Particles) {
        bool blended = item.Queue >= engine::Material::kTransparentQueue;
        bool additive = item.Material && item.Material->Shader == engine::ShaderKind::Additive;
        // Type tells what Source really is, which is what makes the static_cast valid. The flag is
        // true for see-through particles unless their material is additive.
        BuildParticleQuads(*static_cast<const engine::ParticleSystem*>(item.Source), camera,
                           blended && !additive, item.Vertices);
        // Paper bits of an opaque effect are plain squares; glowing ones are soft dots.
        item.Fallback = blended ? m_disc : m_white;
    } else if (item.Type == DrawItem::Kind::Trail) {
        BuildTrailRibbon(*static_cast<const engine::TrailRenderer*>(item.Source), camera,
                         engine::Time::GameTime(), item.Vertices);
        item.Fallback = m_white;
    }
}

} // namespace bp::platform::gl
