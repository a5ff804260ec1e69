/*
 * Trims white space, then requires the whole remainder to be one number, so "12a" fails. out is
 * written only on success.
 */
#include "framework/utils/NumberText.h"

#include <charconv>

namespace bp {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

bool TryParseInt32(std::string_view text, int32_t& out) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus but no plus, so the plus is removed by hand; without this
        // test "+-5" would read as -5.
        if (!text.empty() && text.front() == '-') return false;
    }
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return false;
    out = value;
    return true;
}

} // namespace bp
