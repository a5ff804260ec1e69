/*
 * Tries a solution by starting a headless game, loading the layout and feeding the taps in as
 * scenario lines, with the game's state dump read after each one. RealGameReplay wraps this for
 * the level tools, turning a file path and grid positions into the text and cells that
 * ReplayInGame takes. An empty verdict means the level was won; other text tells the first problem
 * met.
 */
#include "app/sim/GameReplay.h"

#include "app/sim/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "levelformat/LayoutFormat.h"

#include <memory>
#include <sstream>

namespace bp::app {

std::string ReplayInGame(const std::string& layoutText, const std::vector<std::pair<int, int>>& taps,
                         double fps) {
    // The echo setting is shared by the whole program, so it is saved here and put back before
    // both returns.
    bool echo = engine::Log::Echo();
    engine::Log::SetEcho(false);
    std::string verdict;
    // Held by pointer so that a failed start can be caught, and so that the game is torn down by
    // the reset below while the echo is still off.
    std::unique_ptr<ScenarioRunner> started;
    try {
        started = std::make_unique<ScenarioRunner>(SimOptions{fps, {}});
    } catch (const std::exception& e) {
        engine::Log::SetEcho(echo);
        return std::string("the game could not start: ") + e.what();
    }
    {
        ScenarioRunner& runner = *started;
        runner.App().Frame();
        std::string error;
        if (!runner.LoadLayoutText(layoutText, "layout", error)) {
            verdict = "not a layout: " + error;
        } else {
            std::ostringstream out;
            int n = 0;
            for (auto [x, z] : taps) {
                ++n;
                if (!runner.RunLine("tap " + std::to_string(x) + " " + std::to_string(z), n, out, error) ||
                    !runner.RunLine("idle", n, out, error)) {
                    verdict = error;
                    break;
                }
                auto state = runner.Dump();
                // A fail stops the replay at any tap, a Result state only before the last. With 5
                // taps, Result after tap 4 is early; after tap 5 it goes on to the final check.
                if (state["result"] == "fail" ||
                    (state["state"] == "Result" && n < static_cast<int>(taps.size()))) {
                    verdict = "tap " + std::to_string(n) + " at (" + std::to_string(x) + ", " +
                              std::to_string(z) +
                              ") ended the level early: " + state["result"].get<std::string>();
                    break;
                }
            }
            // Also covers an empty tap list, where the loop never ran.
            if (verdict.empty()) {
                auto state = runner.Dump();
                if (state["result"] != "success") {
                    verdict = "after every tap the level is not won: state " +
                              state["state"].get<std::string>() + ", blocks " + state["blocks"].dump() +
                              ", holes " + state["holes"].dump();
                }
            }
        }
    }
    started.reset();
    engine::Log::SetEcho(echo);
    return verdict;
}

tools::GameReplayHook RealGameReplay() {
    return
        [](const std::string& layoutPath, const std::vector<tools::GridPos>& taps, int fps) -> std::string {
            std::string text;
            try {
                text = levelformat::ReadLayoutText(layoutPath);
            } catch (const levelformat::LayoutError& e) {
                return std::string("cannot read the layout: ") + e.what();
            }
            std::vector<std::pair<int, int>> cells;
            cells.reserve(taps.size());
            for (const tools::GridPos& t : taps)
                cells.emplace_back(t.X, t.Z);
            return ReplayInGame(text, cells, fps);
        };
}

} // namespace bp::app
