#include "engine/core/Random.h"

namespace engine {

namespace {

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// SplitMix64 spreads a small seed (the game seeds with 0..999) over the whole 128-bit state, as
// xoshiro's authors recommend; consecutive seeds give unrelated sequences.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Value() draws one of these many equally spaced points k / 2^24, k = 0 .. 2^24: every one of
// them is exactly representable as a float, so 0 and 1 both occur and no rounding is involved.
constexpr uint32_t kUnitSteps = 1u << 24;

} // namespace

void Random::Engine::Seed(int32_t seed) {
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(seed));
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    m_state = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
               static_cast<uint32_t>(b >> 32)};
}

void Random::Engine::SetState(const State& state) {
    if (state == State{}) {
        Seed(0);
        return;
    }
    m_state = state;
}

uint32_t Random::Engine::NextUInt32() {
    State& s = m_state;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

uint32_t Random::Engine::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the high word of x * bound is uniform once the low words
    // that would over-represent some results are rejected.
    uint64_t m = uint64_t{NextUInt32()} * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t{NextUInt32()} * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int32_t Random::Engine::Range(int32_t a, int32_t b) {
    if (a >= b) return a;
    // b - a may not fit an int32 (e.g. [INT32_MIN, INT32_MAX)), but it always fits a uint32.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int32_t>(static_cast<int64_t>(a) + Below(span));
}

float Random::Engine::Value() {
    return static_cast<float>(Below(kUnitSteps + 1)) * (1.0f / kUnitSteps);
}

float Random::Engine::Range(float a, float b) {
    const float t = Value();
    if (t == 1.0f) return b;
    // One operation per statement, so no compiler fuses them into an FMA on one platform and not
    // on another (clang contracts within an expression by default on ARM).
    const float span = b - a;
    const float offset = span * t;
    const float r = a + offset;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

Vector3 Random::Engine::InsideUnitSphere() {
    // Rejection from the cube keeps the points uniform by volume and costs 1.9 tries on average.
    for (;;) {
        const Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        // Term by term for the same reason as in Range: the accept test must not depend on FMA.
        const float xx = p.x * p.x;
        const float yy = p.y * p.y;
        const float zz = p.z * p.z;
        const float xy = xx + yy;
        const float sqr = xy + zz;
        if (sqr <= 1.f) return p;
    }
}

Random::Engine& Random::Shared() {
    static Engine engine;
    return engine;
}

void Random::InitState(int32_t seed) {
    Shared().Seed(seed);
}
int32_t Random::Range(int32_t a, int32_t b) {
    return Shared().Range(a, b);
}
float Random::Range(float a, float b) {
    return Shared().Range(a, b);
}
float Random::Value() {
    return Shared().Value();
}
Vector3 Random::InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}
Random::Engine::State Random::GetState() {
    return Shared().GetState();
}
void Random::SetState(const Engine::State& state) {
    Shared().SetState(state);
}

} // namespace engine
