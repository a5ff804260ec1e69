#pragma once
// A headless game driven through the scenario runner, with small layouts written inline.

#include "app/sim/ScenarioRunner.h"
#include "game/flow/GamePlay.h"
#include "game/flow/HintProvider.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace bp::testing {

using nlohmann::json;

// Layout builders: positions as [x, y, z]. Lists are vectors, not json: `json{x}` of one json x is
// a copy of x under clang but a one-element array under g++, while a vector of one is one.
using List = std::vector<json>;
inline json Pusher(json pos, json dir, int length = 1, int width = -1) {
    return {{"Width", width < 0 ? length : width}, {"Length", length}, {"Direction", dir}, {"Position", pos}};
}
inline json Button(json pos, List pushers, const List& dispensers = {}, int charges = 0) {
    json d = json::array();
    for (const auto& dir : dispensers)
        d.push_back({{"Direction", dir}, {"Position", pos}});
    return {{"Charges", charges}, {"Pushers", pushers}, {"Dispensers", d}, {"Position", pos}};
}
inline json Layout(List buttons, const List& blocks, const List& holes = {}, const List& belts = {}) {
    json b = json::array(), h = json::array(), t = json::array();
    for (const auto& p : blocks)
        b.push_back({{"Position", p}});
    for (const auto& hole : holes)
        h.push_back({{"Amount", hole[0]}, {"Position", hole[1]}});
    for (const auto& belt : belts)
        t.push_back({{"Direction", belt[0]}, {"Position", belt[1]}});
    return {{"ButtonData", buttons},          {"PushablesData", b}, {"ConsumerData", h},
            {"DispenserData", json::array()}, {"BeltData", t},      {"HintData", json::array()}};
}
inline const json N = {0, 0, 1}, E = {1, 0, 0}, S = {0, 0, -1}, W = {-1, 0, 0};

class SimTest : public ::testing::Test {
protected:
    explicit SimTest(double fps = 60) : runner(app::SimOptions{fps, {}}) {
        std::stringstream none;
        runner.Run(none, out, err); // the first frame starts the game
    }

public:
    ~SimTest() override {
        for (const auto& f : files)
            std::filesystem::remove(f);
    }

protected:
    // Runs script lines; fails the test on a script error.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string line, error;
        for (int n = 1; std::getline(in, line); ++n)
            ASSERT_TRUE(runner.RunLine(line, n, out, error)) << error;
    }
    void Load(const json& layout) {
        auto path = std::filesystem::temp_directory_path() / ("bp_layout_" + std::to_string(::getpid()) +
                                                              "_" + std::to_string(files.size()) + ".json");
        std::ofstream(path) << layout.dump();
        files.push_back(path);
        Run("layout " + path.string());
    }
    json Dump() { return runner.Dump(); }

    app::ScenarioRunner runner;
    std::stringstream out, err;
    std::vector<std::filesystem::path> files;
};

// Whether a list of a dump (screens, ui, analytics, ...) holds an item.
inline bool Has(const json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Two blocks, two holes: (1, 3) pushes the row east, which must come first; (3, 2) then pushes
// the block left in front of it north. (3, 2) first sends the front block north alone, and the
// hole east can no longer be reached; a second (3, 2) after (1, 3) then leaves the board stuck.
inline json RowLevel() {
    return Layout({Button({3, 1, 2}, {Pusher({3, 1, 2}, N)}), Button({1, 1, 3}, {Pusher({1, 1, 3}, E)})},
                  {{2, 1, 3}, {3, 1, 3}}, {{1, {4, 0, 3}}, {1, {3, 0, 4}}});
}

// The hint solver's answer from the board in play, which must be at rest.
inline HintAnswer AskSolver() {
    HintProvider hints;
    EXPECT_TRUE(hints.Request(*GamePlay::CurrentStage())) << "the board is at rest";
    std::optional<HintAnswer> answer = hints.Wait();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(HintAnswer{});
}

// The positions of the blocks in a dump, in board order.
inline std::vector<json> BlockPositions(const json& dump) {
    std::vector<json> out;
    for (const auto& b : dump["blocks"])
        out.push_back(b["pos"]);
    return out;
}

} // namespace bp::testing
