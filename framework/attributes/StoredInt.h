#pragma once
// One rule for a stored whole number of the wrong form (a damaged or edited store): a text where a
// number belongs, or a number out of its range, is replaced by the fallback, with one warning that
// names the key, what it held and what is used instead. Every integer the game reads goes here.

#include <cstdint>
#include <limits>
#include <string_view>

namespace bp {

// The whole number kept under `key`; `fallback` when the key is absent, or holds a text or a
// number outside [min, max] (then with the warning).
int32_t ReadStoredInt(std::string_view key, int32_t fallback,
                      int32_t min = std::numeric_limits<int32_t>::min(),
                      int32_t max = std::numeric_limits<int32_t>::max());

} // namespace bp
