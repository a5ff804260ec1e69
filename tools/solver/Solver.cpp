#include "tools/solver/Solver.h"

#include "tools/solver/StateTable.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace bp::tools {

namespace {

// NextTap recognises this reason by its opening words, "belts never"; with other words it would
// answer kUnknown instead of kNoWay.
std::string NeverRestsReason(const Board& board, int button) {
    GridPos p = board.ButtonPos(button);
    return "belts never come to rest after a tap on (" + std::to_string(p.X) + ", " + std::to_string(p.Z) +
           ")";
}

} // namespace

// The stats cover what happened during the tap, such as a block crossing a button cell, which the
// rest position that IsBroken looks at may no longer show.
bool LooksBroken(const Board& board, const State& after, const PressStats& stats) {
    return stats.Overlap || stats.InButton || stats.OffFloor || board.IsBroken(after);
}

SolveResult Solve(const Board& board, const SolveOptions& options) {
    auto started = std::chrono::steady_clock::now();
    SolveResult result;
    StateTable table(board.PackedSize(), 4096);
    // parent, via and depth run parallel to the table: each fresh insert must push exactly one
    // entry to all three, or the indices drift apart.
    std::vector<uint32_t> parent;
    std::vector<uint8_t> via;
    std::vector<uint16_t> depth;
    std::vector<uint8_t> key(board.PackedSize());

    board.Pack(options.From ? *options.From : board.Initial(), key.data());
    table.Insert(key.data());
    parent.push_back(0);
    via.push_back(0);
    depth.push_back(0);

    State from, to;
    int found = -1, foundButton = -1;
    bool limited = false;
    // The table grows while this loop reads it. States come up in order of depth, so the first
    // winning tap found ends a shortest solution among the moves allowed.
    for (uint32_t i = 0; i < table.Size() && found < 0; ++i) {
        // With MaxPresses 3, states at depths 0 to 2 are expanded, so wins of up to three taps are
        // found; 0 means no limit.
        if (options.MaxPresses > 0 && depth[i] >= options.MaxPresses) continue;
        board.Unpack(table.Key(i), from);
        for (int b = 0; b < board.NumButtons(); ++b) {
            ++result.Presses;
            PressStats stats;
            Outcome outcome = board.Press(from, b, to, options.Sim, &stats);
            // Stands before the win test, so a win reached through a broken-looking tap is turned
            // down as well.
            if (options.AvoidBroken && outcome != Outcome::Unchanged && LooksBroken(board, to, stats))
                continue;
            if (outcome == Outcome::Won) {
                found = static_cast<int>(i);
                foundButton = b;
                break;
            }
            if (outcome == Outcome::NeverRests && result.Reason.empty())
                result.Reason = NeverRestsReason(board, b);
            // Failed boards and endless belts are dead ends, so neither gets a table entry.
            if (outcome != Outcome::Rest) continue;
            board.Pack(to, key.data());
            auto [index, fresh] = table.Insert(key.data());
            if (!fresh) continue;
            parent.push_back(i);
            via.push_back(static_cast<uint8_t>(b));
            depth.push_back(static_cast<uint16_t>(depth[i] + 1));
            (void)index;
        }
        // Checked once a state's buttons are all tried, so the table can pass the limit: from 999
        // states, four buttons may take it to 1002 or 1003 under a limit of 1000. A win found in
        // that round still counts.
        if (found < 0 && table.Size() >= options.MaxStates) {
            limited = true;
            break;
        }
    }
    result.States = table.Size();
    if (found >= 0) {
        result.Solvable = true;
        result.Reason.clear();
        // The won board is never stored, so its tap goes in first and the others follow back to
        // the root. For taps 2, 0, 1 the list grows as 1, 0, 2 and is then reversed.
        result.Solution.push_back(foundButton);
        for (uint32_t s = static_cast<uint32_t>(found); s != 0; s = parent[s])
            result.Solution.push_back(via[s]);
        std::reverse(result.Solution.begin(), result.Solution.end());
    } else if (limited) {
        result.Reason = "gave up after " + std::to_string(result.States) + " states";
    }
    result.Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

StateGraph Explore(const Board& board, const SimOptions& sim, size_t maxStates) {
    StateGraph graph;
    graph.NumButtons = board.NumButtons();
    StateTable table(board.PackedSize(), 4096);
    std::vector<uint8_t> key(board.PackedSize());
    board.Pack(board.Initial(), key.data());
    table.Insert(key.data());
    State from, to;
    for (uint32_t i = 0; i < table.Size(); ++i) {
        board.Unpack(table.Key(i), from);
        for (int b = 0; b < graph.NumButtons; ++b) {
            int32_t target = StateGraph::kSame;
            PressStats stats;
            Outcome outcome = board.Press(from, b, to, sim, &stats);
            // One flag here and one target below are added for each tap, so the edge of state s
            // and button b sits at s * NumButtons + b in both lists.
            graph.Broken.push_back(outcome != Outcome::Unchanged && outcome != Outcome::NeverRests &&
                                   LooksBroken(board, to, stats));
            switch (outcome) {
            case Outcome::Unchanged:
                break;
            case Outcome::Won:
                target = StateGraph::kWon;
                break;
            case Outcome::Failed:
                target = StateGraph::kFailed;
                break;
            case Outcome::NeverRests:
                target = StateGraph::kNeverRests;
                break;
            case Outcome::Rest:
                board.Pack(to, key.data());
                // Tested before the insert, so once the table is full, taps that lead to states
                // already stored are recorded the same way.
                if (table.Size() >= maxStates) {
                    graph.Complete = false;
                    target = StateGraph::kNeverRests; // unexplored: counts as lost to the analyses
                    break;
                }
                target = static_cast<int32_t>(table.Insert(key.data()).first);
                if (static_cast<uint32_t>(target) == i) target = StateGraph::kSame;
                break;
            }
            graph.Next.push_back(target);
        }
    }
    graph.NumStates = table.Size();
    return graph;
}

// Gives the taps in a shortest win from each state: 1 where a single tap wins, -1 where no
// recorded path does.
std::vector<int> DistancesToWin(const StateGraph& graph) {
    const size_t n = graph.NumStates;
    std::vector<int> distance(n, -1);
    // Reverse edges in compressed form, then a breadth-first search back from the winning taps.
    std::vector<uint32_t> count(n + 1, 0);
    for (size_t s = 0; s < n; ++s)
        for (int b = 0; b < graph.NumButtons; ++b)
            if (int32_t t = graph.At(s, b); t >= 0) ++count[t + 1];
    // Running sums turn the counts into ranges: the states that lead to t lie in from[count[t]] up
    // to from[count[t + 1]]. Incoming counts of 2, 0 and 1 give 0, 2, 2, 3.
    for (size_t i = 0; i < n; ++i)
        count[i + 1] += count[i];
    std::vector<uint32_t> from(count[n]);
    // A separate write position per state, because the search below still needs the range starts
    // in count.
    std::vector<uint32_t> fill(count.begin(), count.end() - 1);
    std::deque<uint32_t> queue;
    for (size_t s = 0; s < n; ++s)
        for (int b = 0; b < graph.NumButtons; ++b) {
            int32_t t = graph.At(s, b);
            if (t >= 0) from[fill[t]++] = static_cast<uint32_t>(s);
            // The distance test keeps a state with two winning buttons from being queued twice.
            if (t == StateGraph::kWon && distance[s] < 0) {
                distance[s] = 1;
                queue.push_back(static_cast<uint32_t>(s));
            }
        }
    while (!queue.empty()) {
        uint32_t s = queue.front();
        queue.pop_front();
        for (uint32_t k = count[s]; k < count[s + 1]; ++k)
            if (distance[from[k]] < 0) {
                distance[from[k]] = distance[s] + 1;
                queue.push_back(from[k]);
            }
    }
    return distance;
}

namespace {

// The chance that a player tapping at random (each button equally likely, waiting for rest)
// takes, within `taps` taps, a tap that `ends(edge)` scores 1: a win, or a broken-looking move.
template <class Ends> double RandomChance(const StateGraph& graph, int taps, Ends ends) {
    // After k rounds, chance[s] is the chance of an ending tap within k taps from s. If one of two
    // buttons ends the run and the other changes nothing, one tap gives 0.5 and two give (1 + 0.5)
    // / 2 = 0.75.
    const size_t n = graph.NumStates;
    if (n == 0 || graph.NumButtons == 0) return 0;
    std::vector<double> chance(n, 0.0), next(n);
    const double share = 1.0 / graph.NumButtons;
    for (int step = 0; step < taps; ++step) {
        for (size_t s = 0; s < n; ++s) {
            double sum = 0;
            for (int b = 0; b < graph.NumButtons; ++b) {
                size_t e = s * graph.NumButtons + b;
                int32_t t = graph.Next[e];
                // Tested first, so an ending tap scores 1 wherever it leads. Other taps that win,
                // fail or never rest add nothing, as play stops there.
                if (ends(e))
                    sum += 1;
                else if (t >= 0)
                    sum += chance[t];
                else if (t == StateGraph::kSame)
                    sum += chance[s];
            }
            next[s] = sum * share;
        }
        // Each round reads only the previous round's values, hence two buffers; next is
        // overwritten in full, so its old contents do not matter.
        chance.swap(next);
    }
    return chance[0];
}

} // namespace

// In a graph cut short by maxStates, unexplored taps count as lost, so the result is a lower
// bound.
double RandomWinChance(const StateGraph& graph, int taps) {
    return RandomChance(graph, taps, [&graph](size_t e) { return graph.Next[e] == StateGraph::kWon; });
}

double RandomBrokenChance(const StateGraph& graph, int taps) {
    return RandomChance(graph, taps, [&graph](size_t e) { return graph.Broken[e] != 0; });
}

} // namespace bp::tools
