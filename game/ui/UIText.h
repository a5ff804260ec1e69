#pragma once
// Fills "{0}" in a screen's text with a number, as the screens' texts are written.

#include <string>
#include <string_view>

namespace bp {

inline std::string FormatText(std::string_view pattern, long long value) {
    std::string out(pattern);
    const std::string number = std::to_string(value);
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

} // namespace bp
