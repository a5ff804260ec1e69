/*
 * Each builder empties the caller's vector and fills it with unindexed triangles through
 * PushVertex, so the vector's size divided by 12 is the vertex count to draw. Particles and
 * sprites work out four corners and hand them to PushQuad; the trail writes six vertices a segment
 * itself, because colour and v differ between a segment's two ends. Nothing is kept between calls,
 * and an empty vector means there is nothing to draw.
 */
#include "platform/gl/EffectGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

namespace bp::platform::gl {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// Twelve floats in the order 3, 3, 2, 4, which must match the attribute sizes GlRenderer::Init
// gives its effects buffer. The normal is a fixed up vector that fills the slot.
void PushVertex(std::vector<float>& out, const Vector3& p, float u, float v, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, 0.f, 1.f, 0.f, u, v, c.r, c.g, c.b, c.a});
}

// Two triangles a-b-c, a-c-d.
void PushQuad(std::vector<float>& out, const Vector3 (&p)[4], const float (&uv)[8], const Color& c) {
    // The corners must run round the outline, since both triangles share the diagonal from 0 to 2.
    const size_t order[6] = {0, 1, 2, 0, 2, 3};
    for (size_t i : order)
        PushVertex(out, p[i], uv[i * 2], uv[i * 2 + 1], c);
}

} // namespace

void BuildParticleQuads(const engine::ParticleSystem& ps, const engine::Camera& camera, bool farToNear,
                        std::vector<float>& out) {
    out.clear();
    // Carries positions from the space the particles are simulated in to the world; Size is used
    // as it stands, unscaled by this matrix.
    Matrix4x4 toWorld = ps.SimulationToWorld();
    Matrix4x4 view = camera.ViewMatrix();
    // The first two rows of the view rotation are the camera's right and up axes in world space.
    Vector3 right{view.At(0, 0), view.At(0, 1), view.At(0, 2)};
    Vector3 up{view.At(1, 0), view.At(1, 1), view.At(1, 2)};
    Vector3 eye = camera.GetTransform()->Position();
    std::vector<const engine::ParticleSystem::Particle*> order;
    order.reserve(ps.Particles().size());
    for (const auto& p : ps.Particles())
        order.push_back(&p);
    if (farToNear) {
        // Squared distances give the same order without a square root. The test must stay a strict
        // "greater", as std::sort requires; particles at equal distance may come out in either
        // order.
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
        // Turns both half-axes within the camera's plane: Size 2 and Rotation 90 give half 1, rx =
        // up and ry = -right, a quarter turn anticlockwise on screen.
        Vector3 rx = (right * cs + up * sn) * half, ry = (up * cs - right * sn) * half;
        Vector3 q[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
        PushQuad(out, q, uv, p->Color);
    }
}

void BuildTrailRibbon(const engine::TrailRenderer& trail, const engine::Camera& camera, double now,
                      std::vector<float>& out) {
    out.clear();
    // A copy, so the head can be added without touching the trail's own points.
    std::vector<engine::TrailRenderer::Point> points = trail.Points();
    Vector3 head = trail.GetTransform()->Position();
    // Joins the ribbon to the object's present position, unless the newest point is already there:
    // a zero-length segment would have no direction to take a side from.
    if (points.empty() || Vector3::Distance(points.back().Position, head) > 1e-4f)
        points.push_back({head, now});
    if (points.size() < 2 || trail.Time <= 0) return;
    Vector3 eye = camera.GetTransform()->Position();
    // The direction runs from the previous point to the next, cut short at the ends: of four
    // points, index 0 uses 1 - 0 and index 3 uses 3 - 2. Crossing it with the line to the eye
    // turns the flat of the ribbon to the camera. Neighbouring segments ask for the same index, so
    // their edges meet.
    auto sideAt = [&](size_t i) {
        Vector3 dir =
            points[std::min(i + 1, points.size() - 1)].Position - points[i > 0 ? i - 1 : 0].Position;
        return Vector3::Cross(dir, eye - points[i].Position).Normalized();
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Age is 0 for a point laid now and 1 at the end of its life: with Time 2, a point 0.5
        // seconds old gets 0.25.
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
        PushVertex(out, p0 - s0, 0, age0, c0);
        PushVertex(out, p0 + s0, 1, age0, c0);
        PushVertex(out, p1 + s1, 1, age1, c1);
        PushVertex(out, p0 - s0, 0, age0, c0);
        PushVertex(out, p1 + s1, 1, age1, c1);
        PushVertex(out, p1 - s1, 0, age1, c1);
    }
}

std::shared_ptr<const engine::Texture> BuildSpriteQuad(const engine::SpriteRenderer& s,
                                                       std::vector<float>& out) {
    out.clear();
    std::shared_ptr<const engine::Texture> picture;
    const auto& sprite = s.Sprite();
    engine::Vector2 pivot = sprite ? sprite->Pivot : engine::Vector2{0.5f, 0.5f};
    // The pivot sits at the local origin: pivot 0.5 with width 2 spans -1 to 1.
    float x0 = -pivot.x * s.Size.x, x1 = x0 + s.Size.x;
    float y0 = -pivot.y * s.Size.y, y1 = y0 + s.Size.y;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite && sprite->SourceTexture && sprite->SourceTexture->Width() > 0) {
        float tw = float(sprite->SourceTexture->Width()), th = float(sprite->SourceTexture->Height());
        // TextureRect is in texels: x 32 and width 16 in a 64-wide texture give u from 0.5 to
        // 0.75.
        u0 = sprite->TextureRect.x / tw, u1 = (sprite->TextureRect.x + sprite->TextureRect.width) / tw;
        v0 = sprite->TextureRect.y / th, v1 = (sprite->TextureRect.y + sprite->TextureRect.height) / th;
        // Tiling keeps one quad and stretches its uv range: a Size.x three times the sprite's
        // world width makes the u range three times as long.
        if (s.Mode == engine::SpriteRenderer::DrawMode::Tiled) {
            engine::Vector2 size = sprite->WorldSize();
            if (size.x > 0 && size.y > 0)
                u1 = u0 + (u1 - u0) * s.Size.x / size.x, v1 = v0 + (v1 - v0) * s.Size.y / size.y;
        }
        picture = sprite->SourceTexture;
    }
    // Flipping swaps only the uv, so the corners stay put around the pivot.
    if (s.FlipX) std::swap(u0, u1);
    if (s.FlipY) std::swap(v0, v1);
    const Matrix4x4& m = s.GetTransform()->LocalToWorldMatrix();
    Vector3 q[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                    m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    PushQuad(out, q, uv, s.Color);
    return picture;
}

} // namespace bp::platform::gl
