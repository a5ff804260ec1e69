#pragma once
// Reading UTF-8: one code point at a time, and text from outside (a stored name, an event file, a
// script) made valid before it goes where only valid UTF-8 may go (JSON, a terminal). Only
// well-formed sequences count: a byte that does not start one, and every truncated, overlong or
// surrogate sequence, is an error of one byte, which the callers turn into U+FFFD.

#include <string>
#include <string_view>

namespace engine {

// The code point starting at text[at] (at < text.size()) and moves `at` past it; false, with
// `at` left where it was, where no well-formed sequence starts there.
bool NextCodePoint(std::string_view text, size_t& at, char32_t& out);

// Every well-formed sequence kept as it is, every other byte one U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace engine
