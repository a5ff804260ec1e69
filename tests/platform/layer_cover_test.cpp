// Where the interface's layer is laid over the scene: the tiles its triangles touch, as few
// rectangles, so a screen whose interface is a strip at each end shades little more than those.
#include "platform/gl/LayerCover.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace bp::platform::gl {
namespace {

// Two triangles over [x0, x1] × [y0, y1], in vertices of two floats.
void Quad(std::vector<float>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
}

TEST(LayerCoverTest, CoversTheTilesTheTrianglesTouchAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<float> vertices;
        float scale;
        int width, height;
        std::vector<PixelRect> expected;
    };
    auto quads = [](std::initializer_list<std::initializer_list<float>> boxes) {
        std::vector<float> v;
        for (auto b : boxes) {
            const float* p = b.begin();
            Quad(v, p[0], p[1], p[2], p[3]);
        }
        return v;
    };
    const Case cases[] = {
        {"nothing drawn", {}, 1, 64, 64, {}},
        {"inside one tile", quads({{20, 20, 28, 28}}), 1, 64, 64, {{16, 16, 16, 16}}},
        // A pixel's margin: a box ending on a tile's edge touches the next tile too.
        {"ending on a tile's edge", quads({{20, 20, 32, 28}}), 1, 64, 64, {{16, 16, 32, 16}}},
        {"across four tiles, one rectangle", quads({{10, 10, 40, 40}}), 1, 64, 64, {{0, 0, 48, 48}}},
        {"a strip at each end, the middle left alone",
         quads({{2, 2, 62, 10}, {2, 100, 62, 126}}),
         1,
         64,
         128,
         {{0, 0, 64, 16}, {0, 96, 64, 32}}},
        {"an L: where a row's run changes, a new rectangle",
         quads({{2, 2, 10, 40}, {2, 2, 40, 10}}),
         1,
         64,
         64,
         {{0, 0, 48, 16}, {0, 16, 16, 32}}},
        {"cut at the target's edge", quads({{50, 50, 60, 60}}), 1, 56, 58, {{48, 48, 8, 10}}},
        {"layout units scaled to pixels", quads({{10, 10, 14, 14}}), 2, 64, 64, {{16, 16, 16, 16}}},
        {"wholly off the target", quads({{100, 100, 120, 120}, {-30, -30, -20, -20}}), 1, 64, 64, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PixelRect> cover =
            CoveredTiles(c.vertices, 2, c.scale, c.scale, c.width, c.height, 16);
        EXPECT_EQ(cover, c.expected);
    }
}

TEST(LayerCoverTest, ReadsPositionsAtTheVerticesStrideAndWholeTrianglesOnly) {
    // Position, then six floats the cover has no use for, as in the interface's list; the
    // unused floats hold what would be a box across the whole target.
    std::vector<float> vertices;
    for (auto [x, y] : {std::pair{20.f, 20.f}, {28.f, 20.f}, {28.f, 28.f}})
        vertices.insert(vertices.end(), {x, y, 0, 0, 63, 63, 63, 63});
    vertices.insert(vertices.end(), {60, 60, 0, 0, 0, 0, 0, 0}); // a triangle's first vertex only
    const std::vector<PixelRect> expected = {{16, 16, 16, 16}};
    EXPECT_EQ(CoveredTiles(vertices, 8, 1, 1, 64, 64, 16), expected);
}

} // namespace
} // namespace bp::platform::gl
