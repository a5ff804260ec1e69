/*
 * Reads ranges from text and compares them by lower bound. "1.5-3" gives Min 1.5 and Max 3; "5"
 * gives Min 5 and leaves Max at 0.
 */
#include "framework/utils/FloatRange.h"

#include <cmath>
#include <functional>
#include <locale>
#include <sstream>
#include <string>

namespace bp {

namespace {

float ReadNumber(std::string_view piece) {
    std::istringstream in{std::string(piece)};
    in.imbue(std::locale::classic());
    float value = 0;
    // Covers empty pieces and failed reads, whatever the stream left in value.
    if (!(in >> value)) return 0;
    return value;
}

} // namespace

FloatRange FloatRange::Parse(std::string_view text) {
    FloatRange range;
    size_t dash = text.find('-');
    // Without a dash, substr receives npos and takes the whole text.
    range.Min = ReadNumber(text.substr(0, dash));
    if (dash == std::string_view::npos) return range;
    std::string_view rest = text.substr(dash + 1);
    range.Max = ReadNumber(rest.substr(0, rest.find('-')));
    return range;
}

bool FloatRangeCompare::Equals(const FloatRange& a, const FloatRange& b) {
    return std::fabs(a.Min - b.Min) < 1e-4f;
}

std::size_t FloatRangeCompare::GetHashCode(const FloatRange& range) {
    return std::hash<float>{}(range.Min);
}

} // namespace bp
