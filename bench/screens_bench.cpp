// The screens' costs, in CPU time of the game's thread: the frames that open a result or pause
// screen (the copy of its template, its first frame and its pop-in clip) on the real scene, and
// a frame of play with the HUD and a pop-up on screen over the largest board.
#include "ThreadCpu.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "game/ui/UIManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bp;

// Opens a screen on the result layout and plays its first three frames; reports the dearest
// frame of each opening (the first opening, which draws the screen's pictures, included).
template <class Open> void OpenScreen(benchmark::State& state, Open open) {
    engine::Log::SetEcho(false);
    app::GameApp app;
    app.Frame();
    UIManager* ui = UIManager::Instance();
    CpuSpans frames;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        ui->ShowResultUI(); // clears the pop-up layer, as each level's end does
        app.Frame();
        double start = ThreadCpuSeconds();
        open(*ui);
        for (int i = 0; i < 3; ++i) {
            double before = i == 0 ? start : ThreadCpuSeconds();
            app.Frame();
            frames.Add(ThreadCpuSeconds() - before);
        }
    }
    state.counters["worst_frame_ms"] = frames.WorstMs();
    state.counters["mean_frame_ms"] = frames.MeanMs();
}

void BM_OpenSuccScreen(benchmark::State& state) {
    OpenScreen(state, [](UIManager& ui) { ui.ShowSuccScreen(); });
}
void BM_OpenFailScreen(benchmark::State& state) {
    OpenScreen(state, [](UIManager& ui) { ui.ShowFailUI(); });
}
void BM_OpenPausedScreen(benchmark::State& state) {
    OpenScreen(state, [](UIManager& ui) {
        ui.ShowPausedScreen();
        engine::Time::SetTimeScale(1);
    });
}
BENCHMARK(BM_OpenSuccScreen)->Iterations(200);
BENCHMARK(BM_OpenFailScreen)->Iterations(200);
BENCHMARK(BM_OpenPausedScreen)->Iterations(200);

// Level 91, the largest board, with the HUD and the pause screen shown over it.
void BM_FrameWithHudAndPopup(benchmark::State& state) {
    engine::Log::SetEcho(false);
    app::GameApp app;
    app.Frame();
    Game::User().SetLevelNum(91);
    GamePlay::Instance()->Play();
    app.Frame();
    UIManager::Instance()->ShowPausedScreen();
    app.Frame();
    engine::Time::SetTimeScale(1);
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        app.Frame();
}
BENCHMARK(BM_FrameWithHudAndPopup);

} // namespace
