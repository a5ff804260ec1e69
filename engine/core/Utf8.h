#pragma once
// Text from outside (a stored name, an event file, a script) made valid UTF-8 before it goes where
// only valid UTF-8 may go (JSON, a terminal): every byte that does not start a well-formed sequence,
// and every truncated or overlong sequence, becomes U+FFFD.

#include <string>
#include <string_view>

namespace engine {

std::string ValidUtf8(std::string_view text);

} // namespace engine
