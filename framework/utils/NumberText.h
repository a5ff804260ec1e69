#pragma once
// Reading numbers out of configuration texts that come from outside.

#include <cstdint>
#include <string_view>

namespace bp {

// A decimal 32-bit integer with optional surrounding white space and one leading sign; false
// (and `out` untouched) for anything else, an overflow included.
bool TryParseInt32(std::string_view text, int32_t& out);

} // namespace bp
