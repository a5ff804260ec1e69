#include "app/art/MeshPicture.h"

#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace bp::app {

using engine::Color;
using engine::Vector3;

std::shared_ptr<engine::Texture> DrawMeshPicture(const engine::Mesh& mesh, int width, int height,
                                                 const PictureView& view) {
    auto picture = std::make_shared<engine::Texture>(width, height, view.Background);
    const auto& positions = mesh.Positions();
    if (positions.empty() || width < 1 || height < 1) return picture;
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();

    // The model turned by the yaw, then tipped towards the viewer by the pitch; the viewer looks
    // along -z of that space from +z.
    const engine::Quaternion turn =
        engine::Quaternion::Euler(view.Pitch, 0, 0) * engine::Quaternion::Euler(0, view.Yaw, 0);
    std::vector<Vector3> p(positions.size()), n(positions.size());
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < positions.size(); ++i) {
        p[i] = turn * positions[i];
        n[i] = i < normals.size() ? turn * normals[i] : Vector3{0, 1, 0};
        lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y), std::min(lo.z, p[i].z)};
        hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y), std::max(hi.z, p[i].z)};
    }
    // Fit the projected bounds into the picture, keeping the model's proportions.
    const float usable = 1 - 2 * view.Margin;
    const float scale = std::min(width * usable / std::max(1e-5f, hi.x - lo.x),
                                 height * usable / std::max(1e-5f, hi.y - lo.y));
    const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    auto toScreen = [&](const Vector3& v) {
        return Vector3{(v.x - cx) * scale + width / 2.f, (v.y - cy) * scale + height / 2.f, v.z};
    };
    const Vector3 light = Vector3{-0.4f, 0.8f, 0.6f}.Normalized();

    std::vector<float> depth(size_t(width) * size_t(height), -std::numeric_limits<float>::infinity());
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
        const auto& idx = mesh.Indices(sub);
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const uint32_t ia = idx[t], ib = idx[t + 1], ic = idx[t + 2];
            Vector3 a = toScreen(p[ia]), b = toScreen(p[ib]), c = toScreen(p[ic]);
            float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::abs(area) < 1e-6f) continue;
            const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(width - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(height - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
            auto colourOf = [&](uint32_t i) { return i < colors.size() ? colors[i] : Color::White(); };
            const Color ca = colourOf(ia), cb = colourOf(ib), cc = colourOf(ic);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                    float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    float& d = depth[size_t(y) * size_t(width) + size_t(x)];
                    if (z <= d) continue;
                    d = z;
                    Vector3 normal = (n[ia] * w0 + n[ib] * w1 + n[ic] * w2).Normalized();
                    // Faces turned away are lit as if facing the viewer: a cap seen from inside.
                    if (normal.z < 0) normal = normal * -1.f;
                    const float lit = 0.45f + 0.55f * std::max(0.f, Vector3::Dot(normal, light));
                    const float r = ca.r * w0 + cb.r * w1 + cc.r * w2, g = ca.g * w0 + cb.g * w1 + cc.g * w2,
                                bl = ca.b * w0 + cb.b * w1 + cc.b * w2;
                    picture->SetPixel(x, y, Color(r * lit, g * lit, bl * lit, 1));
                }
        }
    }
    return picture;
}

} // namespace bp::app
