#pragma once
// The engine's one shared random generator (seedable), and the generator type behind it for code
// that wants a stream of its own. The sequence for a seed is the same on every platform and
// standard library: xoshiro128** with our own mappings to ranges, no <random> distributions.

#include "engine/math/Vector.h"

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    class Engine {
    public:
        // xoshiro128**'s whole state; saving and restoring it replays the same sequence.
        using State = std::array<uint32_t, 4>;

        explicit Engine(int32_t seed = 0) { Seed(seed); }

        void Seed(int32_t seed);
        const State& GetState() const { return m_state; }
        // An all-zero state would yield zeros for ever; it is replaced by the state of seed 0.
        void SetState(const State& state);

        uint32_t NextUInt32();
        // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
        uint32_t Below(uint32_t bound);

        int32_t Range(int32_t a, int32_t b);
        float Range(float a, float b);
        float Value();
        Vector3 InsideUnitSphere();

    private:
        State m_state{};
    };

    // Starts the shared sequence again from a seed.
    static void InitState(int32_t seed);
    // Uniform in [a, b); a when a >= b.
    static int32_t Range(int32_t a, int32_t b);
    // Uniform in [a, b], both ends included; a and b may come in either order.
    static float Range(float a, float b);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // A point of the solid unit sphere (length <= 1), uniform by volume.
    static Vector3 InsideUnitSphere();

    static Engine::State GetState();
    static void SetState(const Engine::State& state);
    static Engine& Shared();
};

} // namespace engine
