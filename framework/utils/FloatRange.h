#pragma once
// A float interval read from scene values or text ("1.5-3"), and a comparer that treats ranges
// with the same lower bound as one key.

#include <cstddef>
#include <string_view>

namespace bp {

struct FloatRange {
    float Min = 0;
    float Max = 0;

    float Midlle() const { return (Min + Max) * 0.5f; }
    float Distance() const { return Max - Min; }
    // Where x lies between the bounds: 0 at Min, 1 at Max, outside [0, 1] beyond them.
    float Percent(float x) const { return (x - Min) / (Max - Min); }

    // Splits at every '-' and reads the first two pieces (decimal point '.', whatever the
    // locale), so a negative bound cannot be written. A missing or unreadable piece reads as 0.
    static FloatRange Parse(std::string_view text);
};

// Equality by Min alone, within 1e-4; the hash is that of Min. Serves as both the hasher and
// the key equality of a std::unordered_set / unordered_map. Since the hash is exact, two Mins
// that are close but not equal usually land in different buckets and stay apart there.
struct FloatRangeCompare {
    static bool Equals(const FloatRange& a, const FloatRange& b);
    static std::size_t GetHashCode(const FloatRange& range);

    bool operator()(const FloatRange& a, const FloatRange& b) const { return Equals(a, b); }
    std::size_t operator()(const FloatRange& range) const { return GetHashCode(range); }
};

} // namespace bp
