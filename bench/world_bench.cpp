// Cost of the frame itself: an empty world, and a world of objects each with one updating component.
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float Angle = 0;

protected:
    void Update() override { Angle += 1.0f; }
};

void BM_EmptyWorldFrame(benchmark::State& state) {
    World world;
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_EmptyWorldFrame);

void BM_WorldFrameWithUpdatingObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i)
        world.GetScene().CreateObject("o")->AddComponent<Spinner>();
    world.Frame();
    for (auto _ : state)
        world.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldFrameWithUpdatingObjects)->Arg(1000);

void BM_WorldFrameWithStaticObjects(benchmark::State& state) {
    // Objects with only a transform (floor tiles and the like) must cost the frame nothing.
    World world;
    for (int i = 0; i < state.range(0); ++i)
        world.GetScene().CreateObject("o");
    world.Frame();
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_WorldFrameWithStaticObjects)->Arg(1000);

} // namespace
