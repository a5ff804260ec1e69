// The board's costs: building the largest shipped level, and a frame in which every block moves.
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/board/LevelManager.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using namespace bp;

// The shipped layout with the most objects.
std::shared_ptr<LevelData> LargestLayout() {
    // Stays null when no level loads or every layout counts zero; on a tie the lower level number
    // wins, as only a larger count replaces the best.
    std::shared_ptr<LevelData> best;
    size_t bestCount = 0;
    for (int level = 1; level <= LevelManager::LayoutCount; ++level) {
        auto data = Game::LevelManager().GetLevelData(level);
        if (!data) continue;
        size_t count = data->ButtonData.size() + data->PushablesData.size() + data->ConsumerData.size() +
                       data->BeltData.size();
        // Blocks still to be dispensed count too: two dispensers with 3 charges add 6. A negative
        // charge is raised to 0, since multiplied by an unsigned size it would wrap to a huge
        // count.
        for (const auto& b : data->ButtonData)
            count += b.Dispensers.size() * std::max(0, b.Charges);
        if (count > bestCount) {
            best = data;
            bestCount = count;
        }
    }
    return best;
}

void BM_LoadStageLargestLayout(benchmark::State& state) {
    engine::Log::SetEcho(false);
    app::GameApp app;
    app.Frame();
    auto level = LargestLayout();
    Stage* stage = GamePlay::Instance()->Stage.Get();
    for (auto _ : state) {
        stage->LoadStage(level);
        // Only LoadStage is timed. The frame between loads runs off the clock, and without it the
        // replaced copies would pile up from one iteration to the next.
        state.PauseTiming();
        app.Frame(); // the previous copy leaves
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(app.World().GetScene().ObjectCount());
}
BENCHMARK(BM_LoadStageLargestLayout)->Unit(benchmark::kMicrosecond);

// Blocks riding a belt loop round the edge of the floor never stop.
void BM_FrameWithEveryBlockMoving(benchmark::State& state) {
    engine::Log::SetEcho(false);
    nlohmann::json layout = {{"ButtonData", nlohmann::json::array()},
                             {"PushablesData", nlohmann::json::array()},
                             {"ConsumerData", {{{"Amount", 1}, {"Position", {3, 0, 3}}}}},
                             {"DispenserData", nlohmann::json::array()},
                             {"BeltData", nlohmann::json::array()},
                             {"HintData", nlohmann::json::array()}};
    // Four runs of six cells, each leaving its end corner to the next run, give 24 cells without
    // duplicates. They must stay in travel order, because the belt directions below are chosen by
    // index.
    std::vector<std::pair<int, int>> ring;
    for (int x = 0; x < 6; ++x)
        ring.push_back({x, 0});
    for (int z = 0; z < 6; ++z)
        ring.push_back({6, z});
    for (int x = 6; x > 0; --x)
        ring.push_back({x, 6});
    for (int z = 6; z > 0; --z)
        ring.push_back({0, z});
    for (size_t i = 0; i < ring.size(); ++i) {
        auto [x, z] = ring[i];
        // Each belt points at the next cell of the ring: index 5 at (5, 0) sends east to (6, 0),
        // where index 6 turns north, and index 23 at (0, 1) sends south back to the start.
        int dir = i < 6 ? 1 : i < 12 ? 0 : i < 18 ? 3 : 2; // East, North, West, South
        layout["BeltData"].push_back({{"Direction", dir}, {"Position", {x, 0, z}}});
        // Every fourth cell stays empty, so 18 blocks ride 24 belts with gaps between them.
        if (i % 4 != 3) layout["PushablesData"].push_back({{"Position", {x, 1, z}}});
    }
    // The override is set before the game is built, so level 1 is read from this layout.
    engine::Resources::OverrideText(LevelManager::LayoutPath(1), layout.dump());
    app::GameApp app;
    app.Frame();
    // Start every block riding: one step of the belt under it.
    for (PushableView* block : GamePlay::Instance()->Stage->Pushables)
        block->OnPushEnd();
    for (int i = 0; i < 60; ++i)
        app.Frame();
    // Counted once, after the warm-up frames and before timing. A figure below the "blocks"
    // counter means the measured frames did not have every block in motion.
    int moving = 0;
    for (PushableView* block : GamePlay::Instance()->Stage->Pushables)
        moving += block->IsMoving;
    for (auto _ : state)
        app.Frame();
    state.counters["blocks"] = static_cast<double>(GamePlay::Instance()->Stage->Pushables.size());
    state.counters["moving"] = moving;
    // Overrides outlive this game, so they are dropped here or a later benchmark would read the
    // ring as level 1.
    engine::Resources::ClearOverrides();
}
BENCHMARK(BM_FrameWithEveryBlockMoving)->Unit(benchmark::kMicrosecond);

} // namespace
