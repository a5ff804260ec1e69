/*
 * Rasterises indexed triangles into an RGBA byte buffer with a depth buffer beside it. Usual use
 * is Clear, one Draw per mesh, then reading the pixels; depth is kept between Draw calls, so
 * meshes hide one another whatever their order. Draw first projects and lights the vertices into
 * scratch arrays, then fills triangles by blending those results. TakePixels gives the pixel
 * buffer away, and the next Clear or Draw makes a new one.
 */
#include "app/art/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bp::app {

using engine::Color;
using engine::Vector3;
using engine::Vector4;

// Sizes below 1 become 1, so the buffers are never empty at the start.
SoftRaster::SoftRaster(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixels(size_t(m_width) * size_t(m_height) * 4),
      m_depth(size_t(m_width) * size_t(m_height), std::numeric_limits<float>::infinity()) {}

void SoftRaster::Clear(const Color& background) {
    // Clamped before scaling so the byte can't wrap: 0.5 becomes 128 and 1.5 becomes 255.
    const uint8_t c[4] = {uint8_t(std::lround(std::clamp(background.r, 0.f, 1.f) * 255)),
                          uint8_t(std::lround(std::clamp(background.g, 0.f, 1.f) * 255)),
                          uint8_t(std::lround(std::clamp(background.b, 0.f, 1.f) * 255)),
                          uint8_t(std::lround(std::clamp(background.a, 0.f, 1.f) * 255))};
    if (m_pixels.size() != size_t(m_width) * size_t(m_height) * 4)
        m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        std::copy(c, c + 4, m_pixels.begin() + long(i));
    std::fill(m_depth.begin(), m_depth.end(), std::numeric_limits<float>::infinity());
}

// Swapping hands the buffer over without a copy and leaves m_pixels empty, which Clear and Draw
// detect by its size.
std::vector<uint8_t> SoftRaster::TakePixels() {
    std::vector<uint8_t> out;
    out.swap(m_pixels);
    return out;
}

void SoftRaster::Draw(const engine::Mesh& mesh, const engine::Matrix4x4& model,
                      const engine::Matrix4x4& viewProjection, const Vector3& toLight, const Color& tint,
                      bool cullBack) {
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const size_t n = positions.size();
    if (n == 0) return;
    // Clearing here also resets the depth, so a new picture isn't hidden by the last one.
    if (m_pixels.size() != size_t(m_width) * size_t(m_height) * 4) Clear(Color::Clear());
    const engine::Matrix4x4 mvp = viewProjection * model;
    // Front faces wind clockwise on screen (as the scene's renderer has it); a mirroring model
    // matrix turns that round.
    const float det = model.At(0, 0) * (model.At(1, 1) * model.At(2, 2) - model.At(1, 2) * model.At(2, 1)) -
                      model.At(0, 1) * (model.At(1, 0) * model.At(2, 2) - model.At(1, 2) * model.At(2, 0)) +
                      model.At(0, 2) * (model.At(1, 0) * model.At(2, 1) - model.At(1, 1) * model.At(2, 0));
    // A clockwise triangle has a negative area with y pointing up, so area * front is positive for
    // front faces.
    const float front = det < 0 ? 1.f : -1.f;
    const Vector3 light = toLight.Normalized();
    m_screen.resize(n);
    m_lit.resize(n);
    // The scratch arrays outlive the call, so flags from the previous mesh have to be reset.
    m_inFront.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = positions[i];
        Vector4 clip = mvp * Vector4{p.x, p.y, p.z, 1};
        // One such vertex drops the whole triangle; triangles aren't clipped at the eye.
        if (clip.w <= 1e-5f) continue; // behind the eye: its triangles are left out
        m_inFront[i] = true;
        const float iw = 1 / clip.w;
        // Maps -1..1 to 0..width and 0..height without flipping y, so row 0 is the bottom of the
        // picture.
        m_screen[i] = {(clip.x * iw * 0.5f + 0.5f) * float(m_width),
                       (clip.y * iw * 0.5f + 0.5f) * float(m_height), clip.z * iw};
        Vector3 normal =
            i < normals.size() ? model.MultiplyVector(normals[i]).Normalized() : Vector3{0, 1, 0};
        // Both faces are lit alike: a surface seen from behind is lit as if it faced the light.
        const float lit = 0.42f + 0.58f * std::abs(Vector3::Dot(normal, light));
        const Color base = i < colors.size() ? colors[i] : Color::White();
        m_lit[i] = Color(base.r * tint.r * lit, base.g * tint.g * lit, base.b * tint.b * lit, 1);
    }
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
        const auto& idx = mesh.Indices(sub);
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const uint32_t ia = idx[t], ib = idx[t + 1], ic = idx[t + 2];
            if (ia >= n || ib >= n || ic >= n || !m_inFront[ia] || !m_inFront[ib] || !m_inFront[ic]) continue;
            const Vector3 &a = m_screen[ia], &b = m_screen[ib], &c = m_screen[ic];
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Skipping slivers also keeps the division below away from zero.
            if (std::abs(area) < 1e-6f || (cullBack && area * front < 0)) continue;
            const float inv = 1 / area;
            // The bounding box is cut to the picture. For a triangle wholly outside, the start
            // passes the end and the loops don't run.
            const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(m_width - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(m_height - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
            const Color &ca = m_lit[ia], &cb = m_lit[ib], &cc = m_lit[ic];
            // The barycentric weights step by a constant per pixel along a row.
            const float d0x = -(c.y - b.y) * inv, d1x = -(a.y - c.y) * inv;
            for (int y = y0; y <= y1; ++y) {
                const float py = float(y) + 0.5f, px0 = float(x0) + 0.5f;
                // Weights are worked out afresh at each row's first pixel centre, so rounding from
                // the steps can't build up across rows.
                float w0 = ((b.x - px0) * (c.y - py) - (b.y - py) * (c.x - px0)) * inv;
                float w1 = ((c.x - px0) * (a.y - py) - (c.y - py) * (a.x - px0)) * inv;
                for (int x = x0; x <= x1; ++x, w0 += d0x, w1 += d1x) {
                    const float w2 = 1 - w0 - w1;
                    // Dividing by the signed area makes the weights positive inside for either
                    // winding.
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    if (z < -1 || z > 1) continue;
                    const size_t at = size_t(y) * size_t(m_width) + size_t(x);
                    // On equal depth the pixel drawn first stays.
                    if (z >= m_depth[at]) continue;
                    m_depth[at] = z;
                    uint8_t* out = &m_pixels[at * 4];
                    // The cap matters when a tint above 1 pushes a channel past 255.
                    out[0] = uint8_t(std::min(255.f, (w0 * ca.r + w1 * cb.r + w2 * cc.r) * 255.f));
                    out[1] = uint8_t(std::min(255.f, (w0 * ca.g + w1 * cb.g + w2 * cc.g) * 255.f));
                    out[2] = uint8_t(std::min(255.f, (w0 * ca.b + w1 * cb.b + w2 * cc.b) * 255.f));
                    out[3] = 255;
                }
            }
        }
    }
}

} // namespace bp::app
