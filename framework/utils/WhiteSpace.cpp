#include "framework/utils/WhiteSpace.h"

#include "engine/core/Utf8.h"

namespace bp {

namespace {
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}
} // namespace

bool IsWhiteSpaceText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!engine::NextCodePoint(text, i, c) || !IsWhiteSpace(c)) return false;
    }
    return true;
}

} // namespace bp
