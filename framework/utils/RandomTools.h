#pragma once
// Random picks for the game (a list element, a weighted element, a random subset), all drawn
// from one generator of their own, apart from the engine's shared one.

#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

namespace bp {

class RandomTools {
public:
    // The shared generator, created on first use and seeded with the millisecond (0..999) of the
    // wall clock; it then lives for the whole run.
    static engine::Random::Engine& Rand();
    // Tests: a fixed seed for a reproducible sequence, or no generator, so the next use seeds
    // from the clock again.
    static void SeedRand(int32_t seed) { s_rand.emplace(seed); }
    static void ResetRand() { s_rand.reset(); }

    // Uniform in [0, count); 0 when count <= 0.
    static int32_t PickRandomIndex(int32_t count) { return Rand().Range(0, count); }

    // An element at a uniform index; a default value (null for pointers) when there is none.
    template <std::ranges::random_access_range R>
    static std::ranges::range_value_t<R> PickRandomOne(const R& values) {
        int32_t index = PickRandomIndex(Count(values));
        if (std::ranges::empty(values)) return {};
        return std::ranges::begin(values)[index];
    }

    // Index i with probability weights[i] / sum; zero weights are never picked unless every
    // weight is zero (then index 0). A pick past the last value gives the last value.
    template <std::ranges::random_access_range R>
    static std::ranges::range_value_t<R> PickRandomOne(const R& values, std::span<const int32_t> weights) {
        int32_t index = std::min(WeightedIndex(weights), Count(values) - 1);
        if (std::ranges::empty(values)) return {};
        return std::ranges::begin(values)[index];
    }

    // num_values distinct elements in random order; asking for all of them (or more) gives all
    // but one (a partial Fisher-Yates shuffle of the indices).
    template <std::ranges::random_access_range R>
    static std::vector<std::ranges::range_value_t<R>> PickRandom(const R& values, int32_t num_values) {
        engine::Random::Engine& rand = Rand();
        const int32_t n = Count(values);
        const int32_t k = num_values < n ? num_values : n - 1;
        std::vector<int32_t> index(static_cast<size_t>(n));
        std::iota(index.begin(), index.end(), 0);
        std::vector<std::ranges::range_value_t<R>> picked;
        for (int32_t i = 0; i < k; ++i) {
            int32_t j = rand.Range(i, n);
            std::swap(index[size_t(i)], index[size_t(j)]);
            picked.push_back(std::ranges::begin(values)[index[size_t(i)]]);
        }
        return picked;
    }

private:
    template <class R> static int32_t Count(const R& values) {
        return static_cast<int32_t>(std::ranges::size(values));
    }
    static int32_t WeightedIndex(std::span<const int32_t> weights);

    static inline std::optional<engine::Random::Engine> s_rand;
};

} // namespace bp
