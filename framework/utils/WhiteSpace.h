#pragma once
// Whether a text from outside (a remote configuration value) holds nothing but white space, read
// as UTF-8 with every Unicode white space character counted, not only the ASCII ones.

#include <string_view>

namespace bp {

// True for an empty text and for one made only of Unicode white space (U+0009-000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F, U+205F, U+3000). A byte that is
// not valid UTF-8 is not white space.
bool IsWhiteSpaceText(std::string_view text);

} // namespace bp
