#pragma once
// Small hand-made boards for the model's and the tools' tests: a button with arms of given
// directions and lengths, blocks, holes and belts on the block layer's conventions.

#include "levelformat/LayoutFormat.h"

#include <utility>
#include <vector>

namespace bp::rules::fixtures {

constexpr int N = 0, E = 1, S = 2, W = 3;

inline levelformat::ButtonData Button(int x, int z,
                                      const std::vector<std::pair<int, int>>& arms /* direction, length */) {
    levelformat::ButtonData b;
    b.Position = {x, levelformat::kBlockLayer, z};
    for (auto [dir, length] : arms)
        b.Pushers.push_back(
            {length, length, levelformat::DirectionVector(dir), {x, levelformat::kBlockLayer, z}});
    return b;
}

// A button with dispensers of the given directions, each holding `charges` blocks.
inline levelformat::ButtonData Dispenser(int x, int z, const std::vector<int>& directions, int charges) {
    levelformat::ButtonData b = Button(x, z, {});
    b.Charges = charges;
    for (int dir : directions)
        b.Dispensers.push_back({levelformat::DirectionVector(dir), b.Position});
    return b;
}

inline levelformat::PushableData Block(int x, int z) {
    return {{x, levelformat::kBlockLayer, z}};
}

} // namespace bp::rules::fixtures
