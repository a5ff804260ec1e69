#pragma once
// Strict reading of the level tools' numeric options: the whole argument is a decimal number in
// the option's range, or the command says so and stops (exit status 2), never reading "abc" as 0.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace bp::tools {

// True when `text` is a whole decimal number from min to max, with nothing before or after it.
inline bool ParseWhole(std::string_view text, long long min, long long max, long long& out) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

// ParseWhole for the value of an option, or a message on standard error naming the command, the
// option, its range and the value given.
template <class T>
bool ReadWholeOption(const char* command, const char* option, std::string_view text, long long min,
                     long long max, T& out) {
    long long value = 0;
    if (!ParseWhole(text, min, max, value)) {
        std::fprintf(stderr, "blockpark %s: %s takes a whole number from %lld to %lld, not '%s'\n", command,
                     option, min, max, std::string(text).c_str());
        return false;
    }
    out = static_cast<T>(value);
    return true;
}

} // namespace bp::tools
