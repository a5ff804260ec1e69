#include "framework/attributes/IntAttrValue.h"

#include <algorithm>
#include <limits>

namespace bp {

void IntAttrValue::Add(int64_t amount) {
    using Limits = std::numeric_limits<int32_t>;
    // Clamping the amount first keeps the 64-bit sum itself from overflowing.
    const int64_t step = std::clamp<int64_t>(amount, -(int64_t(1) << 32), int64_t(1) << 32);
    SetValue(int32_t(std::clamp<int64_t>(Value() + step, Limits::min(), Limits::max())));
}

} // namespace bp
