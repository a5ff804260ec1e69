#pragma once
// What the level set's building, checking and report share: the number of teaching levels, a
// level that sits off the floor's middle, a solution's taps as button cells, and printf-style text.

#include "tools/levels/LevelSet.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bp::tools::levelset {

constexpr int kTeaching = 3;

// A level whose objects' midpoint lies more than half a cell (x) or a cell (z) off the floor's middle.
inline bool OffCentre(const LevelReport& r) {
    return std::abs(r.OffCentreX) > 0.5 || std::abs(r.OffCentreZ) > 1.0;
}

inline std::vector<GridPos> TapCells(const Board& board, const std::vector<int>& taps) {
    std::vector<GridPos> cells;
    cells.reserve(taps.size());
    for (int t : taps)
        cells.push_back(board.ButtonPos(t));
    return cells;
}

inline std::string Format(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

} // namespace bp::tools::levelset
