#include "platform/gl/LayerCover.h"

#include <algorithm>
#include <cmath>

namespace bp::platform::gl {

std::vector<PixelRect> CoveredTiles(const std::vector<float>& vertices, size_t stride, float toTargetX,
                                    float toTargetY, int width, int height, int tile) {
    if (width <= 0 || height <= 0 || tile <= 0 || stride < 2) return {};
    const int columns = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    std::vector<unsigned char> touched(size_t(columns) * size_t(rows), 0);
    const size_t triangle = stride * 3;
    for (size_t at = 0; at + triangle <= vertices.size(); at += triangle) {
        float x0 = vertices[at], x1 = x0, y0 = vertices[at + 1], y1 = y0;
        for (size_t v = at + stride; v < at + triangle; v += stride) {
            x0 = std::min(x0, vertices[v]), x1 = std::max(x1, vertices[v]);
            y0 = std::min(y0, vertices[v + 1]), y1 = std::max(y1, vertices[v + 1]);
        }
        // Pixels [px0, px1] inclusive, a pixel wider each side than the box.
        const int px0 = std::max(0, int(std::floor(x0 * toTargetX)) - 1),
                  px1 = std::min(width - 1, int(std::ceil(x1 * toTargetX)) + 1),
                  py0 = std::max(0, int(std::floor(y0 * toTargetY)) - 1),
                  py1 = std::min(height - 1, int(std::ceil(y1 * toTargetY)) + 1);
        if (px0 > px1 || py0 > py1) continue; // wholly off the target
        for (int ty = py0 / tile; ty <= py1 / tile; ++ty)
            for (int tx = px0 / tile; tx <= px1 / tile; ++tx)
                touched[size_t(ty) * size_t(columns) + size_t(tx)] = 1;
    }
    std::vector<PixelRect> out;
    std::vector<size_t> open, next; // indices into out of the rectangles ending at this row
    for (int ty = 0; ty < rows; ++ty) {
        next.clear();
        const int y = ty * tile, h = std::min(tile, height - y);
        for (int tx = 0; tx < columns;) {
            if (!touched[size_t(ty) * size_t(columns) + size_t(tx)]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < columns && touched[size_t(ty) * size_t(columns) + size_t(tx)])
                ++tx;
            const int x = from * tile, w = std::min(tx * tile, width) - x;
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](size_t i) { return out[i].X == x && out[i].Width == w; });
            if (same != open.end()) {
                out[*same].Height += h;
                next.push_back(*same);
            } else {
                out.push_back({x, y, w, h});
                next.push_back(out.size() - 1);
            }
        }
        open.swap(next);
    }
    return out;
}

} // namespace bp::platform::gl
