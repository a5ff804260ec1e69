// The game's board and the rules model play the same presses and must rest in the same state after
// each one: the blocks' cells in the board's list order, every hole's count, every dispenser's
// waiting blocks, won or failing, and how many frames the board took to come to rest. Played over
// every shipped level's solution (at 30, 60 and 144 frames a second), random play on the shipped
// levels and random play on thousands of generated layouts, in shards that CTest runs side by side.

#include "app/sim/BoardTouch.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/flow/HintProvider.h"
#include "rules/Board.h"
#include "rules/Position.h"
#include "tools/generator/Generator.h"
#include "tools/levels/LevelSet.h"
#include "tools/solver/Solver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace bp::testing {
namespace {

// What a board at rest shows after a press, in the model's terms.
struct Rest {
    rules::Position Where;
    bool Won = false;
    bool Failing = false;
    int Frames = 0; // from the frame of the release until no block moves
};

std::string Text(const Rest& r) {
    std::ostringstream out;
    out << "blocks";
    for (const rules::Cell& c : r.Where.Blocks)
        out << " (" << c.X << "," << c.Z << ")";
    out << "; holes";
    for (int n : r.Where.HoleCounts)
        out << " " << n;
    out << "; waiting";
    for (const auto& ways : r.Where.WaitingWays)
        out << " " << ways.size();
    out << "; " << (r.Won ? "won" : r.Failing ? "failing" : "playing") << " after " << r.Frames << " frames";
    return out.str();
}

bool Same(const Rest& a, const Rest& b) {
    auto waiting = [](const rules::Position& p) {
        std::vector<std::vector<int>> ways = p.WaitingWays;
        for (auto& w : ways)
            std::sort(w.begin(), w.end());
        return ways;
    };
    return a.Where.Blocks == b.Where.Blocks && a.Where.HoleCounts == b.Where.HoleCounts &&
           waiting(a.Where) == waiting(b.Where) && a.Won == b.Won && a.Failing == b.Failing &&
           a.Frames == b.Frames;
}

// The real game, headless, loading one layout after another.
class GameBoard {
public:
    explicit GameBoard(double fps) : m_runner(app::SimOptions{fps, {}}) { m_runner.App().Frame(); }

    bool Load(const std::string& text, std::string& error) {
        return m_runner.LoadLayoutText(text, "layout", error);
    }

    // Taps the button cell and plays frames until the board rests; none when it is still moving
    // after `maxFrames`.
    std::optional<Rest> Press(rules::Cell button, int maxFrames) {
        app::QueueCellTouch(button.X, button.Z, true);
        m_runner.Frame();
        Stage* stage = GamePlay::CurrentStage();
        Rest rest;
        while (Moving(*stage)) {
            if (++rest.Frames > maxFrames) return std::nullopt;
            m_runner.Frame();
        }
        // An arm that met a block it could not move holds the push flag until it retracts.
        for (int f = 0; stage->IsPushingItem() && f < maxFrames; ++f)
            m_runner.Frame();
        std::optional<RestingBoard> at = HintProvider::Capture(*stage);
        if (!at) return std::nullopt;
        for (const RestingBlock& block : at->Blocks)
            if (const Vector3Int& b = block.Pos; b.y == levelformat::kBlockLayer)
                rest.Where.Blocks.push_back({b.x, b.y, b.z});
        rest.Where.HoleCounts = at->HoleCounts;
        rest.Where.WaitingWays = at->WaitingWays;
        rest.Won = GamePlay::Instance()->GameState == GameState::Result;
        rest.Failing = !rest.Won && stage->IsInvoking("DoFail");
        return rest;
    }

private:
    static bool Moving(const Stage& stage) {
        for (const PushableView* p : stage.Pushables)
            if (p->IsMoving) return true;
        return false;
    }

    app::ScenarioRunner m_runner;
};

struct Model {
    rules::Board Board;
    rules::SimOptions Options;
    rules::State Now;

    Model(const rules::LevelData& layout, int fps) : Board(layout), Now(Board.Initial()) {
        Options.Time = rules::Timing::Frames(fps);
    }

    // None when the belts never rest (the game would never rest either).
    std::optional<Rest> Press(int button) {
        rules::State next;
        rules::PressStats stats;
        rules::Outcome outcome = Board.Press(Now, button, next, Options, &stats);
        if (outcome == rules::Outcome::NeverRests) return std::nullopt;
        if (outcome != rules::Outcome::Unchanged) Now = next;
        Rest rest;
        rest.Where = rules::PositionOf(Board, Now);
        rest.Won = outcome == rules::Outcome::Won;
        rest.Failing = outcome == rules::Outcome::Failed;
        rest.Frames = stats.Ticks;
        return rest;
    }
};

struct Played {
    std::string Verdict; // "" when both agreed after every press, else the first difference
    int Presses = 0;     // presses compared
    bool Won = false, Failed = false;
};

// Plays the presses on both, stopping at a win, a loss, or a press after which the belts never rest.
Played Compare(GameBoard& game, const rules::LevelData& layout, const std::vector<int>& presses, int fps) {
    Played played;
    std::string error;
    if (!game.Load(tools::LayoutToJson(layout), error)) {
        played.Verdict = "the game refused the layout: " + error;
        return played;
    }
    Model model(layout, fps);
    for (size_t i = 0; i < presses.size(); ++i) {
        std::optional<Rest> expected = model.Press(presses[i]);
        if (!expected) break;
        rules::Cell cell = model.Board.ButtonPos(presses[i]);
        std::optional<Rest> seen = game.Press(cell, expected->Frames + 600);
        ++played.Presses;
        std::string at = "press " + std::to_string(i + 1) + " on (" + std::to_string(cell.X) + ", " +
                         std::to_string(cell.Z) + ")";
        if (!seen) {
            played.Verdict = at + ": the game did not come to rest; the model: " + Text(*expected);
            break;
        }
        if (!Same(*seen, *expected)) {
            played.Verdict = at + ":\n  game:  " + Text(*seen) + "\n  model: " + Text(*expected);
            break;
        }
        played.Won = expected->Won;
        played.Failed = expected->Failing;
        if (played.Won || played.Failed) break;
    }
    return played;
}

// What a run of comparisons saw, so that a run that compared little cannot pass unnoticed.
struct Tally {
    std::vector<std::string> Disagreements;
    int Games = 0, Presses = 0, Won = 0, Failed = 0;

    void Add(const std::string& what, const Played& p) {
        ++Games;
        Presses += p.Presses;
        Won += p.Won;
        Failed += p.Failed;
        if (!p.Verdict.empty()) Disagreements.push_back(what + ", " + p.Verdict);
    }
    void Check(int minPresses) const {
        EXPECT_TRUE(Disagreements.empty()) << Disagreements.size() << " of " << Games
                                           << " games disagree; the first: " << Disagreements.front();
        EXPECT_GE(Presses, minPresses) << Games << " games";
        std::cout << Games << " games, " << Presses << " presses compared, " << Won << " won, " << Failed
                  << " lost\n";
    }
};

std::vector<int> RandomPresses(std::mt19937& rng, int buttons, int count) {
    std::vector<int> presses;
    if (buttons == 0) return presses;
    std::uniform_int_distribution<int> pick(0, buttons - 1);
    for (int i = 0; i < count; ++i)
        presses.push_back(pick(rng));
    return presses;
}

struct Quiet {
    Quiet() : echo(engine::Log::Echo()) { engine::Log::SetEcho(false); }
    ~Quiet() { engine::Log::SetEcho(echo); }
    bool echo;
};

rules::LevelData Shipped(int n) {
    return levelformat::LoadLayoutFile(tools::LayoutPath(tools::DefaultAssetDir(), n));
}

constexpr int kShards = 8;

class ShippedLevels : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevels, SolutionsRestAsTheModelSaysAfterEveryPress) {
    Quiet quiet;
    const int fps = GetParam();
    GameBoard game(fps);
    Tally tally;
    for (int n = 0; n < tools::kShippedLayouts; ++n) {
        rules::LevelData layout = Shipped(n);
        tools::SolveOptions options;
        options.Sim.Time = rules::Timing::Frames(fps);
        tools::SolveResult solved = tools::Solve(rules::Board(layout), options);
        ASSERT_TRUE(solved.Solvable) << "layout " << n;
        Played played = Compare(game, layout, solved.Solution, fps);
        EXPECT_TRUE(played.Won || !played.Verdict.empty()) << "layout " << n << ": the solution does not win";
        tally.Add("layout " + std::to_string(n), played);
    }
    tally.Check(tools::kShippedLayouts * 3);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ShippedLevels, ::testing::Values(30, 60, 144));

class RandomPlay : public ::testing::TestWithParam<int> {};

TEST_P(RandomPlay, OnTheShippedLevelsRestsAsTheModelSays) {
    Quiet quiet;
    GameBoard game(60);
    std::mt19937 rng(static_cast<uint32_t>(GetParam()) + 1);
    Tally tally;
    for (int n = GetParam(); n < tools::kShippedLayouts; n += kShards)
        for (int round = 0; round < 4; ++round) {
            rules::LevelData layout = Shipped(n);
            tally.Add("layout " + std::to_string(n),
                      Compare(game, layout,
                              RandomPresses(rng, static_cast<int>(layout.ButtonData.size()), 12), 60));
        }
    tally.Check(tally.Games);
}

TEST_P(RandomPlay, OnGeneratedLayoutsRestsAsTheModelSays) {
    Quiet quiet;
    GameBoard game(60);
    constexpr int kLayoutsPerShard = 500;
    std::mt19937 rng(static_cast<uint32_t>(GetParam()) + 1000);
    Tally tally;
    for (int i = 0; i < kLayoutsPerShard; ++i) {
        uint64_t seed = 1 + static_cast<uint64_t>(GetParam()) * kLayoutsPerShard + static_cast<uint64_t>(i);
        int band = static_cast<int>(seed % tools::Bands().size());
        rules::LevelData layout = tools::MakeCandidate(seed, band);
        tally.Add(
            "seed " + std::to_string(seed) + " band " + std::to_string(band),
            Compare(game, layout, RandomPresses(rng, static_cast<int>(layout.ButtonData.size()), 8), 60));
    }
    tally.Check(kLayoutsPerShard);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPlay, ::testing::Range(0, kShards));

} // namespace
} // namespace bp::testing
