#pragma once
// An integer interval with both bounds included.

#include <cstdint>

namespace bp {

struct IntRange {
    int32_t Min = 0;
    int32_t Max = 0;

    bool In(int32_t v) const { return Min <= v && v <= Max; }
};

} // namespace bp
