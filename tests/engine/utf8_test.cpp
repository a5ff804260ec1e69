// Outside text made valid UTF-8: well-formed sequences kept as they are, every other byte one U+FFFD.

#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, KeepsWellFormedTextAndReplacesEachBadByte) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x99", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x99"},
        {"\xFF\xFE ann", r + r + " ann"},
        {"end \xE2\x82", "end " + r + r},    // a truncated sequence
        {"\xC0\xAF", r + r},                 // an overlong slash
        {"\xE0\x80\xAF", r + r + r},         // overlong in three bytes
        {"\xED\xA0\x80", r + r + r},         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // past U+10FFFF
        {"\x80 lone continuation", r + " lone continuation"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
}

TEST(Utf8, ReadsEachCodePointAndStopsWithoutMovingAtABadSequence) {
    struct Case {
        std::string text;
        char32_t point; // 0: no code point starts there
        size_t length;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9!", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x99\x82", 0x1F642, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xE2\x82", 0, 0},     // cut short
        {"\xC1\xBF", 0, 0},     // overlong
        {"\xED\xBF\xBF", 0, 0}, // a surrogate
        {"\x80", 0, 0},
    };
    for (const Case& c : cases) {
        size_t at = 0;
        char32_t point = 0;
        EXPECT_EQ(NextCodePoint(c.text, at, point), c.length > 0) << c.text;
        EXPECT_EQ(at, c.length) << c.text;
        if (c.length > 0) {
            EXPECT_EQ(point, c.point) << c.text;
        }
    }
}

} // namespace
} // namespace engine
