// The shared random generator: fixed sequences per seed, bounds, inclusivity and uniformity.

#include "engine/core/Random.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace engine {
namespace {

using State = Random::Engine::State;

// A state whose next NextUInt32() is x. xoshiro128**'s output depends on s[1] alone:
// x = rotl(s1 * 5, 7) * 9, and 5 and 9 are invertible modulo 2^32.
State StateYielding(uint32_t x) {
    const uint32_t inverse9 = 954437177u; // 9 * 954437177 = 1 (mod 2^32)
    const uint32_t inverse5 = 3435973837u;
    static_assert(9u * inverse9 == 1u && 5u * inverse5 == 1u);
    const uint32_t rotated = x * inverse9;
    const uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * inverse5;
    return {0x12345678u, s1, 0x9abcdef0u, 0x0fedcba9u};
}

TEST(RandomEngine, IsXoshiro128StarStar) {
    // The reference implementation's output from the state {1, 2, 3, 4}.
    Random::Engine engine;
    engine.SetState({1, 2, 3, 4});
    const uint32_t expected[] = {11520,      0,          5927040,    70819200,   2031721883,
                                 1637235492, 1287239034, 3734860849, 3729100597, 4258142804};
    for (uint32_t value : expected)
        EXPECT_EQ(engine.NextUInt32(), value);
}

// Pinned, so that a change of the algorithm or of a mapping cannot pass unnoticed: saved games,
// the level generator and golden tests depend on these sequences being the same everywhere.
TEST(RandomEngine, SequencesArePinned) {
    Random::Engine zero(0);
    for (uint32_t value : {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u})
        EXPECT_EQ(zero.NextUInt32(), value);
    Random::Engine late(999);
    for (uint32_t value : {0xdc55582du, 0x4353c8f0u, 0xe16ecb20u, 0xa6c3b2f5u})
        EXPECT_EQ(late.NextUInt32(), value);

    Random::Engine ints(1);
    for (int32_t value : {39, 33, 14, 24, 16, 97, 87, 63})
        EXPECT_EQ(ints.Range(0, 100), value);
    Random::Engine negative(-5);
    for (int32_t value : {-9, -9, -9, -9, -10, -7, -10, -8})
        EXPECT_EQ(negative.Range(-10, -5), value);
    Random::Engine full(3);
    for (int32_t value : {-111801209, 1005601568, 780996507, -798249147})
        EXPECT_EQ(full.Range(INT32_MIN, INT32_MAX), value);
    Random::Engine floats(2);
    for (float value : {0.2528690695762634f, 0.5254473090171814f, 0.12966179847717285f})
        EXPECT_EQ(floats.Value(), value);
}

TEST(RandomEngine, SameSeedSameSequenceAcrossEveryKindOfDraw) {
    Random::Engine a(1234), b(1234), other(1235);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(a.Range(-50, 50), b.Range(-50, 50));
        EXPECT_EQ(a.Range(0.f, 10.f), b.Range(0.f, 10.f));
        EXPECT_EQ(a.Value(), b.Value());
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
        const uint32_t next = a.NextUInt32();
        EXPECT_EQ(next, b.NextUInt32());
        differences += next != other.NextUInt32();
    }
    EXPECT_GT(differences, 990);
}

TEST(RandomEngine, StateSaveAndRestoreReplays) {
    Random::Engine engine(77);
    engine.Range(0, 10);
    const State saved = engine.GetState();
    std::vector<int32_t> first;
    first.reserve(20);
    for (int i = 0; i < 20; ++i)
        first.push_back(engine.Range(0, 1000));
    engine.SetState(saved);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(engine.Range(0, 1000), first[size_t(i)]);

    // The all-zero state is a fixed point of xoshiro; it is refused in favour of seed 0's state.
    engine.SetState(State{});
    EXPECT_EQ(engine.GetState(), Random::Engine(0).GetState());
}

struct IntCase {
    int32_t A, B;
};

class RandomIntBounds : public ::testing::TestWithParam<IntCase> {};

TEST_P(RandomIntBounds, DrawsStayInHalfOpenRange) {
    const auto [a, b] = GetParam();
    Random::Engine engine(static_cast<int32_t>(a ^ b));
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t r = engine.Range(a, b);
        if (a >= b) {
            ASSERT_EQ(r, a);
        } else {
            ASSERT_GE(r, a);
            ASSERT_LT(r, b);
        }
        seen.insert(r);
    }
    const int64_t width = int64_t{b} - a;
    if (width > 0 && width <= 16) {
        EXPECT_EQ(int64_t(seen.size()), width) << "every value of a small range occurs";
    }
}

INSTANTIATE_TEST_SUITE_P(Random, RandomIntBounds,
                         ::testing::Values(IntCase{5, 5}, IntCase{5, 3}, IntCase{0, 1}, IntCase{0, 2},
                                           IntCase{-3, 3}, IntCase{-10, -5}, IntCase{-1, 0},
                                           IntCase{INT32_MIN, INT32_MIN + 3},
                                           IntCase{INT32_MAX - 2, INT32_MAX}, IntCase{INT32_MIN, INT32_MAX},
                                           IntCase{INT32_MAX, INT32_MIN}, IntCase{0, 1000000007}));

TEST(RandomFloat, ValueAndRangeIncludeBothEnds) {
    Random::Engine engine;
    // The largest output maps to exactly 1, the smallest accepted one to exactly 0.
    engine.SetState(StateYielding(0xffffffffu));
    EXPECT_EQ(engine.Value(), 1.0f);
    engine.SetState(StateYielding(1u));
    EXPECT_EQ(engine.Value(), 0.0f);

    engine.SetState(StateYielding(0xffffffffu));
    EXPECT_EQ(engine.Range(-2.5f, 7.25f), 7.25f);
    engine.SetState(StateYielding(1u));
    EXPECT_EQ(engine.Range(-2.5f, 7.25f), -2.5f);
    engine.SetState(StateYielding(0xffffffffu));
    EXPECT_EQ(engine.Range(0.1f, 0.3f), 0.3f); // b, not a + (b - a) rounded past it
}

TEST(RandomFloat, RangesStayInsideTheirBounds) {
    Random::Engine engine(5);
    for (int i = 0; i < 20000; ++i) {
        const float v = engine.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        const float r = engine.Range(-3.5f, -1.25f);
        ASSERT_GE(r, -3.5f);
        ASSERT_LE(r, -1.25f);
        const float reversed = engine.Range(5.f, 2.f); // either order, as a blend from a to b
        ASSERT_GE(reversed, 2.f);
        ASSERT_LE(reversed, 5.f);
        ASSERT_EQ(engine.Range(4.5f, 4.5f), 4.5f);
        const float tiny = engine.Range(1.f, std::nextafter(1.f, 2.f));
        ASSERT_TRUE(tiny == 1.f || tiny == std::nextafter(1.f, 2.f));
    }
}

TEST(RandomSphere, PointsAreInsideAndSpreadByVolume) {
    Random::Engine engine(11);
    const int n = 20000;
    int inner = 0;
    Vector3 sum;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = engine.InsideUnitSphere();
        ASSERT_LE(p.Magnitude(), 1.0f);
        inner += p.Magnitude() <= 0.5f;
        sum += p;
    }
    // A ball of half the radius holds an eighth of the volume.
    EXPECT_NEAR(double(inner) / n, 0.125, 0.01);
    EXPECT_NEAR(sum.x / n, 0.0, 0.02);
    EXPECT_NEAR(sum.y / n, 0.0, 0.02);
    EXPECT_NEAR(sum.z / n, 0.0, 0.02);
}

// Chi-square against a uniform spread; the seed is fixed, so this is a check of the mapping, not
// a test that can fail by chance. 27.88 is the 0.1 % critical value for 9 degrees of freedom.
double ChiSquare(const std::vector<int>& counts, int total) {
    const double expected = double(total) / double(counts.size());
    double chi = 0;
    for (int count : counts)
        chi += (count - expected) * (count - expected) / expected;
    return chi;
}

TEST(RandomUniformity, IntegersAndFloatsFillTheirBinsEvenly) {
    Random::Engine engine(2024);
    const int n = 100000;
    std::vector<int> ints(10), floats(10);
    for (int i = 0; i < n; ++i) {
        ++ints[size_t(engine.Range(0, 10))];
        ++floats[std::min<size_t>(9, size_t(engine.Value() * 10.f))];
    }
    EXPECT_LT(ChiSquare(ints, n), 27.88);
    EXPECT_LT(ChiSquare(floats, n), 27.88);

    // A range that does not divide 2^32 evenly is where a modulo would show its bias.
    // With 1.5e9 values, 2^32 mod 1.5e9 = 1.29e9: a modulo would give [0, 1e9) 3/2 the weight.
    std::vector<int> thirds(3);
    for (int i = 0; i < n; ++i)
        ++thirds[size_t(engine.Range(0, 1500000000) / 500000000)];
    EXPECT_LT(ChiSquare(thirds, n), 13.82); // 0.1 % critical value, 2 degrees of freedom
}

TEST(RandomShared, StaticCallsUseTheSharedEngine) {
    const State before = Random::GetState();
    Random::InitState(7);
    Random::Engine reference(7);
    EXPECT_EQ(Random::Range(0, 100), reference.Range(0, 100));
    EXPECT_EQ(Random::Range(1.f, 2.f), reference.Range(1.f, 2.f));
    EXPECT_EQ(Random::Value(), reference.Value());
    EXPECT_EQ(Random::InsideUnitSphere(), reference.InsideUnitSphere());
    EXPECT_EQ(Random::GetState(), reference.GetState());
    EXPECT_EQ(&Random::Shared(), &Random::Shared());

    Random::InitState(7);
    const int32_t first = Random::Range(0, 1 << 30);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
    Random::SetState(before);
}

} // namespace
} // namespace engine
