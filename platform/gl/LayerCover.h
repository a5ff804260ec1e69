#pragma once
// Where an interface's layer holds anything: the tiles its triangles touch, as rectangles. Where
// the layer holds nothing, laying it over the scene changes no pixel, so only these are drawn.

#include <cstddef>
#include <vector>

namespace bp::platform::gl {

// Pixels [X, X + Width) × [Y, Y + Height) of a target, y up from its bottom row.
struct PixelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The tiles (`tile` pixels square, the last row and column cut at the target's edge) of a
// width × height target touched by the bounding box of any triangle of `vertices` (each
// `stride` floats, x and y first, in layout units that scale to pixels by toTargetX/Y), with
// a pixel's margin for the rasteriser's rounding. A row's touching tiles in a run are one
// rectangle, and a rectangle grows down the rows where the run is the same.
std::vector<PixelRect> CoveredTiles(const std::vector<float>& vertices, size_t stride, float toTargetX,
                                    float toTargetY, int width, int height, int tile);

} // namespace bp::platform::gl
