#include "tools/generator/Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bp::tools {

namespace {

bool SameState(const Board& board, const State& a, const State& b) {
    std::vector<uint8_t> ka(board.PackedSize()), kb(board.PackedSize());
    board.Pack(a, ka.data());
    board.Pack(b, kb.data());
    return ka == kb;
}

bool ReplayWins(const Layout& layout, const std::vector<int>& taps) {
    Board board(layout);
    return Replay(board, taps) == Outcome::Won;
}

bool HasShorter(const Layout& layout, size_t presses) {
    if (presses <= 1) return false;
    Board board(layout);
    SolveOptions options;
    options.MaxPresses = static_cast<int>(presses) - 1;
    return Solve(board, options).Solvable;
}

// Taking a piece away keeps the old taps winning and finds nothing shorter: the piece was idle.
bool Idle(const Layout& reduced, const std::vector<int>& taps) {
    return ReplayWins(reduced, taps) && !HasShorter(reduced, taps.size());
}

} // namespace

int CountFeatures(uint32_t features) {
    return __builtin_popcount(features);
}

std::string FeatureNames(uint32_t f) {
    static const char* names[] = {"rows",       "long pushers", "two-block holes", "two-pusher bodies",
                                  "dispensers", "belts"};
    std::string out;
    for (int i = 0; i < 6; ++i)
        if (f & (1u << i)) {
            if (!out.empty()) out += ", ";
            out += names[i];
        }
    return out.empty() ? "pushers" : "pushers, " + out;
}

SolutionTrace TraceSolution(const Board& board, const std::vector<int>& taps, const SimOptions& sim) {
    SolutionTrace trace;
    State state = board.Initial(), next;
    for (int b : taps) {
        PressStats stats;
        Outcome outcome = board.Press(state, b, next, sim, &stats);
        if (stats.Row) trace.Used |= kRows;
        if (stats.LongPush) trace.Used |= kLongPush;
        if (stats.DoubleHole) trace.Used |= kDoubleHole;
        if (stats.DualPush) trace.Used |= kDualBody;
        if (stats.Dispensed) trace.Used |= kDispenser;
        if (stats.BeltStep) trace.Used |= kBelt;
        trace.Overlap |= stats.Overlap;
        trace.OffFloor |= stats.OffFloor;
        trace.Seconds += static_cast<double>(stats.Ticks) / sim.Time.TicksPerSecond;
        if (outcome == Outcome::Unchanged) continue;
        if (outcome != Outcome::Rest) {
            trace.Wins = outcome == Outcome::Won;
            break;
        }
        state = next;
    }
    return trace;
}

uint32_t LayoutFeatures(const Layout& layout) {
    uint32_t f = 0;
    for (const ButtonRecord& b : layout.Buttons) {
        int perDirection[4] = {};
        for (const PusherRecord& p : b.Pushers) {
            if (std::abs(p.Length) >= 2) f |= kLongPush;
            int d = DirectionIndex(p.Direction);
            ++perDirection[d < 0 ? 0 : d];
        }
        for (int n : perDirection)
            if (n > 1) f |= kDualBody;
        if (!b.Dispensers.empty() && b.Charges > 0) f |= kDispenser;
    }
    for (const HoleRecord& h : layout.Holes)
        if (h.Amount >= 2) f |= kDoubleHole;
    if (!layout.Belts.empty()) f |= kBelt;
    return f;
}

std::vector<SimOptions> TimingVariants() {
    std::vector<SimOptions> variants;
    for (Timing t : {Timing::Nominal(), Timing::Frames(30), Timing::Frames(144)})
        for (TieOrder order : {TieOrder::Creation, TieOrder::Reverse, TieOrder::Shuffled}) {
            for (uint32_t seed = 1; seed <= (order == TieOrder::Shuffled ? 3u : 1u); ++seed) {
                SimOptions o;
                o.Time = t;
                o.Ties = order;
                o.Seed = seed;
                variants.push_back(o);
            }
        }
    return variants;
}

bool IsTieRobust(const Board& board, const std::vector<int>& taps, std::string* why) {
    std::vector<State> expected;
    if (Replay(board, taps, {}, nullptr, &expected) != Outcome::Won) {
        if (why) *why = "the solution does not win";
        return false;
    }
    for (const SimOptions& variant : TimingVariants()) {
        std::vector<State> rests;
        Outcome outcome = Replay(board, taps, variant, nullptr, &rests);
        bool same = outcome == Outcome::Won && rests.size() == expected.size();
        for (size_t i = 0; same && i < rests.size(); ++i)
            same = SameState(board, rests[i], expected[i]);
        if (!same) {
            if (why)
                *why = "differs at " + variant.Time.Name() + " with " +
                       (variant.Ties == TieOrder::Creation  ? "creation-order"
                        : variant.Ties == TieOrder::Reverse ? "reversed"
                                                            : "shuffled") +
                       " ties";
            return false;
        }
    }
    return true;
}

bool IsMinimal(const Layout& layout, const std::vector<int>& taps, std::string* why) {
    for (size_t k = 0; k < layout.Blocks.size(); ++k) {
        Layout reduced = layout;
        reduced.Blocks.erase(reduced.Blocks.begin() + static_cast<long>(k));
        if (Idle(reduced, taps)) {
            if (why) *why = "block " + std::to_string(k) + " does not matter";
            return false;
        }
    }
    for (size_t k = 0; k < layout.Buttons.size(); ++k) {
        if (std::find(taps.begin(), taps.end(), static_cast<int>(k)) != taps.end())
            continue; // tapped: needed
        Layout reduced = layout;
        reduced.Buttons.erase(reduced.Buttons.begin() + static_cast<long>(k));
        std::vector<int> remapped = taps;
        for (int& b : remapped)
            if (b > static_cast<int>(k)) --b;
        if (Idle(reduced, remapped)) {
            if (why) *why = "button " + std::to_string(k) + " does not matter";
            return false;
        }
    }
    for (size_t k = 0; k < layout.Buttons.size(); ++k) {
        if (layout.Buttons[k].Dispensers.empty() || layout.Buttons[k].Charges <= 0) continue;
        Layout reduced = layout;
        --reduced.Buttons[k].Charges;
        if (Idle(reduced, taps)) {
            if (why) *why = "a charge of button " + std::to_string(k) + " does not matter";
            return false;
        }
    }
    return true;
}

LevelMetrics Measure(const Layout& layout, const std::vector<int>& taps) {
    Board board(layout);
    LevelMetrics m;
    m.Presses = static_cast<int>(taps.size());
    m.Buttons = board.NumButtons();
    m.Blocks = board.MaxBlocks();
    StateGraph graph = Explore(board);
    m.States = graph.NumStates;
    m.GraphComplete = graph.Complete;
    std::vector<int> distance = DistancesToWin(graph);
    m.DeadShare = static_cast<double>(std::count(distance.begin(), distance.end(), -1)) /
                  static_cast<double>(std::max<size_t>(1, graph.NumStates));

    int32_t s = 0;
    for (int tap : taps) {
        if (s < 0) break;
        for (int b = 0; b < graph.NumButtons; ++b) {
            if (b == tap) continue;
            int32_t t = graph.At(s, b);
            if (t == StateGraph::kFailed || t == StateGraph::kNeverRests || (t >= 0 && distance[t] < 0))
                ++m.Traps;
            else if (t >= 0 && distance[t] >= distance[s])
                ++m.Decoys;
        }
        int32_t t = graph.At(s, tap);
        if (t != StateGraph::kSame) s = t;
    }

    // Tap j depends on tap i when playing j just before i no longer wins.
    const int n = m.Presses;
    std::vector<int> chain(n, 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < j; ++i) {
            if (taps[i] == taps[j] || chain[i] + 1 <= chain[j]) continue;
            std::vector<int> moved = taps;
            moved.erase(moved.begin() + j);
            moved.insert(moved.begin() + i, taps[j]);
            if (Replay(board, moved) != Outcome::Won) chain[j] = chain[i] + 1;
        }
    m.Chain = n == 0 ? 0 : *std::max_element(chain.begin(), chain.end());
    m.RandomWin = RandomWinChance(graph, 2 * n + 2);
    m.Features = LayoutFeatures(layout) | (TraceSolution(board, taps).Used & kRows);
    m.Difficulty = DifficultyOf(m);
    return m;
}

double DifficultyOf(const LevelMetrics& m) {
    // Bits of luck a random tapper needs: how rare the way through is among all ways to tap.
    double surprise = std::min(20.0, -std::log2(std::max(m.RandomWin, 1e-6)));
    double d = 1.0 * m.Presses + 0.5 * m.Traps + 0.25 * m.Decoys + 1.5 * std::max(0, m.Chain - 1) +
               0.8 * surprise + 1.0 * CountFeatures(m.Features);
    return std::round(d * 10) / 10;
}

} // namespace bp::tools
