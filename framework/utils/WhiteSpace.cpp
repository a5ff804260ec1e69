#include "framework/utils/WhiteSpace.h"

#include <cstdint>

namespace bp {

namespace {
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The code point starting at text[i], moving i past it; false on a byte sequence that is not
// UTF-8 (white space needs no more than three bytes, so longer forms need not be decoded).
bool NextCodePoint(std::string_view text, size_t& i, char32_t& out) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
    if (length == 0 || i + length > text.size()) return false;
    out = length == 1 ? lead : length == 2 ? lead & 0x1Fu : lead & 0x0Fu;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[i + k]);
        if ((next >> 6) != 0x2) return false;
        out = (out << 6) | (next & 0x3Fu);
    }
    // An overlong form (a space spelled in two bytes) is not UTF-8.
    if ((length == 2 && out < 0x80) || (length == 3 && out < 0x800)) return false;
    i += length;
    return true;
}
} // namespace

bool IsWhiteSpaceText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!NextCodePoint(text, i, c) || !IsWhiteSpace(c)) return false;
    }
    return true;
}

} // namespace bp
