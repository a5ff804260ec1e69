// Telling a text of nothing but white space from one with something in it, across Unicode.
#include "framework/utils/WhiteSpace.h"

#include <gtest/gtest.h>

namespace bp {
namespace {

TEST(WhiteSpaceTest, EveryUnicodeWhiteSpaceCountsAndNothingElse) {
    struct Case {
        const char* text;
        bool blank;
    };
    for (const Case& c : {
             Case{"", true},
             {" \t\n\v\f\r", true},
             {"\u0085\u00A0\u1680", true},
             {"\u2000\u2003\u200A\u2028\u2029\u202F\u205F\u3000", true},
             {" a ", false},
             {"\u200B", false}, // a zero-width space is not white space
             {"\u00A1", false}, // the code point after U+00A0
             {"\u3001", false},
             {"\xA0", false},     // U+00A0's second byte alone
             {"\xC2", false},     // a cut sequence
             {"\xE3\x80", false}, // U+3000 cut short
             {"\xC0\xA0", false}, // an overlong form reads as U+0020 only to a lax decoder
         })
        EXPECT_EQ(IsWhiteSpaceText(c.text), c.blank) << c.text;
}

} // namespace
} // namespace bp
