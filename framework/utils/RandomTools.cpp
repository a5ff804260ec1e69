/*
 * Creates the generator on demand and turns integer weights into an index by one draw against
 * their running total.
 */
#include "framework/utils/RandomTools.h"

#include "engine/core/Time.h"

namespace bp {

engine::Random::Engine& RandomTools::Rand() {
    if (!s_rand) s_rand.emplace(engine::Clock::Now().Millisecond());
    return *s_rand;
}

int32_t RandomTools::WeightedIndex(std::span<const int32_t> weights) {
    int32_t sum = 0;
    for (int32_t w : weights)
        sum += w;
    // Drawing from 1 keeps zero weights out. With {2, 0, 3}, r = 4 passes 2, becomes 2, passes 0,
    // then 3 >= 2 gives index 2.
    int32_t r = Rand().Range(1, sum + 1);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= r) return static_cast<int32_t>(i);
        r -= weights[i];
    }
    return 0;
}

} // namespace bp
