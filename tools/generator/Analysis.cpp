#include "tools/generator/Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace bp::tools {

namespace {

// Compares the packed bytes, so two states are equal when Pack writes the same for both. The
// buffers start zeroed, which keeps bytes that Pack might leave alone from differing.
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

// IsMinimal uses this for the full layout and Idle for the reduced one, so both sides of the
// comparison come from the same exploration limit.
double RandomWin20(const Layout& layout) {
    Board board(layout);
    return RandomWinChance(Explore(board, {}, 60'000), 20);
}

// Caps the search one tap below the known solution: for 5 taps it looks for a win in at most 4. A
// search that finds no solution counts as nothing shorter.
bool HasShorter(const Layout& layout, size_t presses) {
    if (presses <= 1) return false;
    Board board(layout);
    SolveOptions options;
    options.MaxPresses = static_cast<int>(presses) - 1;
    return Solve(board, options).Solvable;
}

// Taking a piece away keeps the old taps winning, finds nothing shorter and leaves the level as
// hard to win by chance: the piece was idle. (A piece that only sets traps is not idle.)
bool Idle(const Layout& reduced, const std::vector<int>& taps, double randomWin) {
    // The replay comes first because it is a single run; the search and the exploration are
    // reached only if the old taps still win. The 0.03 is slack: from a chance of 0.10, up to 0.13
    // still counts as no easier.
    return ReplayWins(reduced, taps) && !HasShorter(reduced, taps.size()) &&
           RandomWin20(reduced) <= randomWin + 0.03;
}

// The order of the arguments matters: a and b are mixed in differently, so swapping them generally
// gives another value. Unsigned overflow wraps and is part of the mixing.
uint64_t Hash(uint64_t a, uint64_t b) {
    uint64_t x = a * 0x9e3779b97f4a7c15ULL ^ (b + 0x632be59bd9b4e019ULL + (a << 6) + (a >> 2));
    x ^= x >> 31;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 29;
    return x;
}

// Sorting first makes the result independent of the order in which items were collected, while
// duplicates still count. The caller's vector is left sorted.
uint64_t HashSorted(uint64_t seed, std::vector<uint64_t>& items) {
    std::sort(items.begin(), items.end());
    for (uint64_t v : items)
        seed = Hash(seed, v);
    return seed;
}

} // namespace

int CountFeatures(uint32_t features) {
    return __builtin_popcount(features);
}

const char* FeatureName(int bit) {
    // The place in this list is the bit number. A new feature needs its name at the same place,
    // because an entry left out would be a null pointer that FeatureNames then appends to a
    // string.
    static const char* names[kNumFeatures] = {"rows",
                                              "long pushers",
                                              "two-block holes",
                                              "arms travelling apart from their push",
                                              "side-by-side buttons",
                                              "one-behind-another buttons",
                                              "three-block holes",
                                              "dispensers",
                                              "two-way dispensers",
                                              "belts",
                                              "belts into holes",
                                              "belts into belts"};
    return bit >= 0 && bit < kNumFeatures ? names[bit] : "?";
}

// Pushers have no bit of their own and are always named first: 0 gives "pushers", and bits 0 and 9
// give "pushers, rows, belts".
std::string FeatureNames(uint32_t f) {
    std::string out;
    for (int i = 0; i < kNumFeatures; ++i)
        if (f & (1u << i)) {
            if (!out.empty()) out += ", ";
            out += FeatureName(i);
        }
    return out.empty() ? "pushers" : "pushers, " + out;
}

// Plays the taps one by one and gathers what happened in any of them, so a flag once set stays
// set.
SolutionTrace TraceSolution(const Board& board, const std::vector<int>& taps, const SimOptions& sim) {
    SolutionTrace trace;
    State state = board.Initial(), next;
    for (int b : taps) {
        PressStats stats;
        Outcome outcome = board.Press(state, b, next, sim, &stats);
        if (stats.Row) trace.Used |= kRows;
        if (stats.LongPush) trace.Used |= kLongPush;
        if (stats.DoubleHole) trace.Used |= kDoubleHole;
        if (stats.DualSide) trace.Used |= kDualSide;
        if (stats.DualBehind) trace.Used |= kDualBehind;
        if (stats.WideArm) trace.Used |= kWideArm;
        if (stats.TripleHole) trace.Used |= kTripleHole;
        if (stats.Dispensed) trace.Used |= kDispenser;
        if (stats.TwoWay) trace.Used |= kTwoWay;
        if (stats.BeltStep) trace.Used |= kBelt;
        if (stats.BeltIntoHole) trace.Used |= kBeltIntoHole;
        if (stats.BeltIntoBelt) trace.Used |= kBeltIntoBelt;
        trace.Overlap |= stats.Overlap || stats.InButton;
        trace.OffFloor |= stats.OffFloor;
        // `next` is looked at only when the press changed something.
        if (outcome != Outcome::Unchanged && board.IsBroken(next)) trace.Overlap = true;
        // Added before the unchanged case is skipped, so a tap that changes nothing still adds its
        // ticks. 90 ticks at 60 a second add 1.5 seconds.
        trace.Seconds += static_cast<double>(stats.Ticks) / sim.Time.TicksPerSecond;
        if (outcome == Outcome::Unchanged) continue;
        // Anything but a rest ends the play, and the taps after it are ignored.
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
    for (const ButtonData& b : layout.ButtonData) {
        int perDirection[4] = {};
        for (const PusherData& p : b.Pushers) {
            if (std::abs(p.Length) >= 2) f |= kLongPush;
            int d = DirectionIndex(p.Direction);
            ++perDirection[d < 0 ? 0 : d];
            if ((d == 1 || d == 3) && p.Width != p.Length) f |= kWideArm;
        }
        if (perDirection[0] > 1 || perDirection[2] > 1)
            f |= kDualSide;
        else if (perDirection[1] > 1 || perDirection[3] > 1)
            f |= kDualBehind;
        if (!b.Dispensers.empty() && b.Charges > 0) {
            f |= kDispenser;
            bool ways[4] = {};
            int count = 0;
            for (const DispenserData& d : b.Dispensers) {
                int dir = DirectionIndex(d.Direction);
                if (dir >= 0 && !ways[dir]) ++count, ways[dir] = true;
            }
            if (count >= 2) f |= kTwoWay;
        }
    }
    auto holeAt = [&layout](int x, int z) {
        for (const ConsumerData& h : layout.ConsumerData)
            if (h.Position.X == x && h.Position.Z == z) return true;
        return false;
    };
    for (const ConsumerData& h : layout.ConsumerData) {
        if (h.Amount == 2) f |= kDoubleHole;
        if (h.Amount >= 3) f |= kTripleHole;
    }
    for (const BeltData& b : layout.BeltData) {
        f |= kBelt;
        GridPos v = DirectionVector(b.Direction);
        int x = b.Position.X + v.X, z = b.Position.Z + v.Z;
        if (holeAt(x, z)) f |= kBeltIntoHole;
        for (const BeltData& c : layout.BeltData)
            if (c.Position.X == x && c.Position.Z == z && c.Direction != b.Direction) f |= kBeltIntoBelt;
    }
    return f;
}

// Three timings, each with one creation order, one reverse order and three shuffles, make 15
// variants.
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

// The run with default options sets the expected rest states. A variant must win and also pass
// through the same states, so winning by another route is a failure.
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
    const double randomWin = RandomWin20(layout);
    for (size_t k = 0; k < layout.PushablesData.size(); ++k) {
        Layout reduced = layout;
        reduced.PushablesData.erase(reduced.PushablesData.begin() + static_cast<long>(k));
        if (Idle(reduced, taps, randomWin)) {
            if (why) *why = "block " + std::to_string(k) + " does not matter";
            return false;
        }
    }
    for (size_t k = 0; k < layout.ButtonData.size(); ++k) {
        if (std::find(taps.begin(), taps.end(), static_cast<int>(k)) != taps.end())
            continue; // tapped: needed
        Layout reduced = layout;
        reduced.ButtonData.erase(reduced.ButtonData.begin() + static_cast<long>(k));
        std::vector<int> remapped = taps;
        for (int& b : remapped)
            if (b > static_cast<int>(k)) --b;
        if (Idle(reduced, remapped, randomWin)) {
            if (why) *why = "button " + std::to_string(k) + " does not matter";
            return false;
        }
    }
    for (size_t k = 0; k < layout.ButtonData.size(); ++k) {
        if (layout.ButtonData[k].Dispensers.empty() || layout.ButtonData[k].Charges <= 0) continue;
        Layout reduced = layout;
        --reduced.ButtonData[k].Charges;
        if (Idle(reduced, taps, randomWin)) {
            if (why) *why = "a charge of button " + std::to_string(k) + " does not matter";
            return false;
        }
    }
    return true;
}

// Expects taps that win the layout, ideally a shortest solution, since Presses is simply their
// number.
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
    // A distance of -1 marks a state from which no win is reachable in the graph.
    m.DeadShare = static_cast<double>(std::count(distance.begin(), distance.end(), -1)) /
                  static_cast<double>(std::max<size_t>(1, graph.NumStates));

    // Follows the solution and looks at the other buttons in each state on the way. A trap loses
    // the level or any chance of winning it; a decoy leads to a state no nearer to the win. At
    // distance 4, a tap leading to 4 or 5 is a decoy and one leading to 3 is neither. The winning
    // tap makes s negative, which ends the walk.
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
            // Skips pairs that could not lengthen the chain, which saves a replay. If the second
            // tap needs the first and the third needs the second, the chain values are 1, 2 and 3.
            if (taps[i] == taps[j] || chain[i] + 1 <= chain[j]) continue;
            std::vector<int> moved = taps;
            // Since i < j, erasing j first leaves position i valid: {0, 1, 2} with i = 0 and j = 2
            // becomes {2, 0, 1}.
            moved.erase(moved.begin() + j);
            moved.insert(moved.begin() + i, taps[j]);
            if (Replay(board, moved) != Outcome::Won) chain[j] = chain[i] + 1;
        }
    m.Chain = n == 0 ? 0 : *std::max_element(chain.begin(), chain.end());
    m.RandomWin = RandomWinChance(graph, 2 * n + 2);
    m.RandomWin20 = RandomWinChance(graph, 20);
    m.BrokenChance = RandomBrokenChance(graph, 20);
    m.Features = LayoutFeatures(layout) | (TraceSolution(board, taps).Used & kRows);

    // Dead ends, and whether a shortest solution passes a broken-looking position.
    for (size_t st = 0; st < graph.NumStates; ++st) {
        // DeadEnds adds up lost states and the losing taps of states that can still win. CanBeLost
        // is set by the latter alone.
        if (distance[st] < 0) {
            ++m.DeadEnds;
            continue;
        }
        for (int b = 0; b < graph.NumButtons; ++b) {
            int32_t t = graph.At(st, b);
            if (t == StateGraph::kFailed || (t >= 0 && distance[t] < 0)) {
                ++m.DeadEnds;
                m.CanBeLost = true;
            }
        }
    }
    // Walks every shortest solution from the start, not just the given taps, by following steps
    // that lower the distance by exactly one. It stops at the first such step marked as broken.
    if (!distance.empty() && distance[0] > 0) {
        std::vector<bool> seen(graph.NumStates, false);
        std::vector<size_t> frontier = {0};
        seen[0] = true;
        while (!frontier.empty() && m.CleanShortest) {
            std::vector<size_t> next;
            for (size_t st : frontier)
                for (int b = 0; b < graph.NumButtons; ++b) {
                    // Next and Broken share this index: one row per state, one column per button.
                    size_t e = st * graph.NumButtons + b;
                    int32_t t = graph.Next[e];
                    bool onShortest = (t == StateGraph::kWon && distance[st] == 1) ||
                                      (t >= 0 && distance[t] >= 0 && distance[t] == distance[st] - 1);
                    if (!onShortest) continue;
                    if (graph.Broken[e]) m.CleanShortest = false;
                    if (t >= 0 && !seen[t]) {
                        seen[t] = true;
                        next.push_back(static_cast<size_t>(t));
                    }
                }
            frontier.swap(next);
        }
    }
    m.Groups = IndependentGroups(graph, taps);
    m.Interacting = static_cast<int>(std::set<int>(taps.begin(), taps.end()).size());
    m.RepeatedPairs = RepeatedPairs(taps);
    const std::vector<int> order = FirstTapOrder(taps);
    m.FileOrder = order.size() >= 2 && std::is_sorted(order.begin(), order.end());
    m.GraphSignature = GraphSignature(graph);
    m.Pattern = SolutionPattern(taps);
    // Has to come after Presses, States, DeadEnds and Interacting are filled in, because
    // DifficultyOf reads them.
    m.Difficulty = DifficultyOf(m);
    return m;
}

// A fingerprint that does not depend on how buttons or the states after the start are numbered, so
// levels that play alike get the same value. States and buttons begin with plain colours, which
// are refined from those of their neighbours. Different graphs may still share a value, so
// equality is a strong hint and not a proof.
uint64_t GraphSignature(const StateGraph& graph) {
    const size_t n = graph.NumStates;
    const int buttons = graph.NumButtons;
    std::vector<uint64_t> state(n, 1), button(buttons, 1);
    if (n > 0) state[0] = 2; // the start
    auto target = [&](size_t s, int b, const std::vector<uint64_t>& colour) -> uint64_t {
        int32_t t = graph.At(s, b);
        if (t >= 0) return colour[t];
        // Hashed, so that staying put differs from moving to another state of the same colour.
        if (t == StateGraph::kSame) return Hash(colour[s], 7);
        return 100 + static_cast<uint64_t>(-t);
    };
    std::vector<uint64_t> items;
    // Each round reads the old colours and writes new ones, swapping at the end, so the result
    // does not depend on the loop order. Every round lets a colour reflect states one tap further
    // away.
    for (int round = 0; round < 4; ++round) {
        std::vector<uint64_t> nextState(n), nextButton(buttons);
        for (size_t s = 0; s < n; ++s) {
            items.clear();
            for (int b = 0; b < buttons; ++b)
                items.push_back(Hash(button[b], target(s, b, state)));
            nextState[s] = HashSorted(state[s], items);
        }
        for (int b = 0; b < buttons; ++b) {
            items.clear();
            for (size_t s = 0; s < n; ++s)
                items.push_back(Hash(state[s], target(s, b, state)));
            nextButton[b] = HashSorted(button[b], items);
        }
        state.swap(nextState);
        button.swap(nextButton);
    }
    // Copied because HashSorted reorders what it is given.
    items = state;
    uint64_t h = HashSorted(Hash(n, static_cast<uint64_t>(buttons)), items);
    items = button;
    return HashSorted(h, items);
}

// Keeps the first appearance of each button: {3, 1, 3, 2} gives {3, 1, 2}.
std::vector<int> FirstTapOrder(const std::vector<int>& taps) {
    std::vector<int> order;
    for (int t : taps)
        if (std::find(order.begin(), order.end(), t) == order.end()) order.push_back(t);
    return order;
}

// Letters follow the order of first use, so {3, 1, 3, 2} and {0, 5, 0, 4} both give "ABAC".
std::string SolutionPattern(const std::vector<int>& taps) {
    const std::vector<int> order = FirstTapOrder(taps);
    std::string out;
    for (int t : taps)
        out += static_cast<char>('A' + (std::find(order.begin(), order.end(), t) - order.begin()));
    return out;
}

// Counts the groups of tapped buttons that do not affect one another. Two buttons are joined when,
// in some state along the solution, tapping them in one order ends differently from the other;
// joins carry over, so A with B and B with C make one group.
int IndependentGroups(const StateGraph& graph, const std::vector<int>& taps) {
    const std::vector<int> buttons = FirstTapOrder(taps);
    std::vector<int> group(graph.NumButtons);
    for (int b = 0; b < graph.NumButtons; ++b)
        group[b] = b;
    auto find = [&group](int b) {
        // Shortens the path while climbing to the root, which keeps later lookups quick.
        while (group[b] != b)
            b = group[b] = group[group[b]];
        return b;
    };
    auto after = [&graph](int32_t s, int b) -> int32_t {
        // A finished game stays as it is, so a win followed by another tap still compares as a
        // win.
        if (s < 0) return s;
        int32_t t = graph.At(static_cast<size_t>(s), b);
        return t == StateGraph::kSame ? s : t;
    };
    int32_t s = 0;
    for (int tap : taps) {
        if (s < 0) break;
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                int a = buttons[i], b = buttons[j];
                if (find(a) == find(b)) continue;
                if (after(after(s, a), b) != after(after(s, b), a)) group[find(a)] = find(b);
            }
        s = after(s, tap);
    }
    std::set<int> roots;
    for (int b : buttons)
        roots.insert(find(b));
    return static_cast<int>(roots.size());
}

int RepeatedPairs(const std::vector<int>& taps) {
    std::set<std::pair<int, int>> seen;
    int repeated = 0;
    // Counts neighbouring pairs seen before: {0, 1, 0, 1} has the pairs 0-1, 1-0 and 0-1 again,
    // which gives 1. Writing the bound as i + 1 keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < taps.size(); ++i)
        if (!seen.insert({taps[i], taps[i + 1]}).second) ++repeated;
    return repeated;
}

double DifficultyOf(const LevelMetrics& m) {
    // With 8 presses, 127 states, 7 dead ends and 4 interacting buttons this is 8 + 7 + 1.5 + 2 =
    // 18.5. The 1 added inside each logarithm makes a count of zero contribute nothing.
    double d = 1.0 * m.Presses + 1.0 * std::log2(1.0 + static_cast<double>(m.States)) +
               0.5 * std::log2(1.0 + m.DeadEnds) + 0.5 * m.Interacting;
    return std::round(d * 10) / 10;
}

} // namespace bp::tools
