#pragma once
// Small hand-made boards for the tools' tests: a button with arms of given directions and lengths.

#include "tools/solver/Layout.h"

#include <utility>
#include <vector>

namespace bp::tools::fixtures {

constexpr int N = 0, E = 1, S = 2, W = 3;

inline ButtonRecord Button(int x, int z,
                           const std::vector<std::pair<int, int>>& arms /* direction, length */) {
    ButtonRecord b;
    b.Position = {x, 1, z};
    for (auto [dir, length] : arms)
        b.Pushers.push_back({length, length, DirectionVector(dir), {x, 1, z}});
    return b;
}

} // namespace bp::tools::fixtures
