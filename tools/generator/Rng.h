#pragma once
// The generator's own random numbers (splitmix64), so that a seed makes the same layouts on every
// machine and build, whatever the game's random generator does.

#include <cstdint>

namespace bp::tools {

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}

    uint64_t Next() {
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [lo, hi], both included.
    int Range(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }

private:
    uint64_t m_state;
};

} // namespace bp::tools
