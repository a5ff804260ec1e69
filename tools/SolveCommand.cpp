// blockpark solve FILE: the shortest list of taps that wins a layout, as one line of JSON.

#include "fileio/SmallFile.h"
#include "tools/CommandArgs.h"
#include "tools/ToolCommands.h"
#include "tools/solver/Hint.h"
#include "tools/solver/Solver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

namespace bp::tools {

namespace {

constexpr int kMaxFps = 1000;
constexpr long long kMaxStates = 100'000'000; // about 8 GB of states
// A dump of the game's state: its log and event lists included, well under this.
constexpr size_t kMaxDumpBytes = size_t{16} << 20;
// Kept apart from 1, which stands for a proof that there is no solution.
constexpr int kGaveUp = 3;

void Usage() {
    std::fputs(
        "usage: blockpark solve FILE [--from DUMP] [--fps N] [--ties creation|reverse] [--max-states N]\n"
        "  prints {\"solvable\", \"presses\", \"solution\": [[x, z], ...], \"states\", \"ms\"}\n"
        "  (and \"reason\" when the search gave up); exit status 0 solvable, 1 proven unsolvable,\n"
        "  3 gave up without a proof (the state limit, or belts that never rest), 2 error\n"
        "  --from DUMP: from the position of a `blockpark sim` dump (its last line) of this layout:\n"
        "  prints {\"answer\": \"button\"|\"won\"|\"no way\"|\"unknown\", \"button\": [x, z],\n"
        "  \"presses\", \"states\", \"ms\"}; exit status 0 a button or won, 1 no way, 3 unknown\n",
        stderr);
}

// The array must have exactly three elements. An element that is not a number makes get throw a
// JSON exception, which SolveMain catches along with LayoutError.
GridPos ReadGrid(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) throw LayoutError("a dump position is not [x, y, z]");
    return {v[0].get<int>(), v[1].get<int>(), v[2].get<int>()};
}

// The position of a dump: blocks in the board's list order, hole counts, and the directions of the
// blocks still waiting in each button (or, for a button of one dispense direction, their number).
Position PositionFromDump(const std::string& text, const Board& board) {
    std::istringstream lines(text);
    // The last line that is not blank wins, so earlier output and trailing empty lines in the file
    // are passed over.
    std::string line, last;
    while (std::getline(lines, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    // With false as the last argument, parse returns a discarded value instead of throwing. That
    // value is not an object, so an empty file or broken JSON gets the same message as a dump with
    // members missing.
    nlohmann::json dump = nlohmann::json::parse(last, nullptr, false);
    if (!dump.is_object() || !dump.contains("blocks") || !dump.contains("holes") || !dump.contains("buttons"))
        throw LayoutError("the dump has no blocks, holes and buttons");
    Position p;
    for (const auto& b : dump["blocks"]) {
        // A Position can hold resting blocks only. A block without a "moving" member counts as
        // resting.
        if (b.value("moving", false)) throw LayoutError("the dump was taken while a block was moving");
        p.Blocks.push_back(ReadGrid(b.at("pos")));
    }
    for (const auto& h : dump["holes"])
        p.HoleCounts.push_back(h.at("count").get<int>());
    int index = 0;
    for (const auto& b : dump["buttons"]) {
        std::vector<int> ways;
        // The explicit list of directions is preferred; the plain number is used when the list is
        // absent.
        if (b.contains("waiting_ways")) {
            ways = b["waiting_ways"].get<std::vector<int>>();
        } else if (int waiting = b.value("waiting", 0); waiting > 0) {
            // -1 means no direction found yet and -2 more than one. Slots in direction 1 alone
            // give 1; slots in 1 and 3 give 1, then -2. A button index beyond the board's buttons
            // finds none and stays at -1. Both negative values end in the error below.
            int only = -1;
            for (int d = 0; d < 4; ++d)
                if (index < board.NumButtons() && board.SlotOf(index, d) >= 0) only = only == -1 ? d : -2;
            if (only < 0)
                throw LayoutError("the dump does not say which ways button " + std::to_string(index) +
                                  "'s waiting blocks face");
            // Three waiting blocks and direction 1 give {1, 1, 1}.
            ways.assign(static_cast<size_t>(waiting), only);
        }
        // A button with nothing waiting still adds an empty list, so that the lists stay in step
        // with the button indices.
        p.WaitingWays.push_back(ways);
        ++index;
    }
    return p;
}

int FromMain(const std::string& file, const std::string& dumpFile, const SolveOptions& options) {
    Layout layout = LoadLayout(file);
    Board board(layout);
    const fileio::SmallFile dump = fileio::ReadSmallFile(dumpFile, kMaxDumpBytes);
    if (!dump.Read()) throw LayoutError(dumpFile + ": " + dump.Problem);
    State from = StateFromPosition(board, PositionFromDump(dump.Text, board));
    Hint hint = NextTap(board, from, options.MaxStates);
    static const char* answers[] = {"button", "won", "no way", "unknown"};
    nlohmann::ordered_json out;
    out["answer"] = answers[hint.Answer];
    if (hint.Answer == Hint::kButton) {
        out["button"] = {board.ButtonPos(hint.Button).X, board.ButtonPos(hint.Button).Z};
        out["presses"] = hint.Presses;
    }
    out["states"] = hint.States;
    out["ms"] = static_cast<double>(std::llround(hint.Ms * 1000)) / 1000;
    if (!hint.Reason.empty()) out["reason"] = hint.Reason;
    std::puts(out.dump().c_str());
    return hint.Answer == Hint::kButton || hint.Answer == Hint::kWon ? 0
           : hint.Answer == Hint::kNoWay                             ? 1
                                                                     : kGaveUp;
}

} // namespace

// Reads the options, then either hands over to FromMain or solves from the start. Standard output
// gets one line of JSON; messages and usage go to standard error.
int SolveMain(int argc, char** argv) {
    std::string file, from;
    SolveOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--fps" && hasValue) {
            int fps = 0;
            if (!ReadWholeOption("solve", "--fps", argv[++i], 1, kMaxFps, fps)) return 2;
            options.Sim.Time = Timing::Frames(fps);
        } else if (arg == "--ties" && hasValue) {
            std::string_view v = argv[++i];
            if (v == "creation")
                options.Sim.Ties = TieOrder::Creation;
            else if (v == "reverse")
                options.Sim.Ties = TieOrder::Reverse;
            else {
                Usage();
                return 2;
            }
        } else if (arg == "--from" && hasValue) {
            from = argv[++i];
        } else if (arg == "--max-states" && hasValue) {
            if (!ReadWholeOption("solve", "--max-states", argv[++i], 1, kMaxStates, options.MaxStates))
                return 2;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            // The first argument without a leading dash is the layout file. A second one ends in
            // the usage text.
            return 0;
        } else if (file.empty() && !arg.starts_with("-")) {
            file = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (file.empty()) {
        Usage();
        return 2;
    }
    try {
        if (!from.empty()) return FromMain(file, from, options);
        Board board(LoadLayout(file));
        SolveResult r = Solve(board, options);
        // The ordered variant prints members in the order they are added here, which is the order
        // the usage text shows.
        nlohmann::ordered_json out;
        out["solvable"] = r.Solvable;
        out["presses"] = r.Solution.size();
        // Made an array at once, so a layout with no solution prints [] and not null.
        out["solution"] = nlohmann::ordered_json::array();
        for (int b : r.Solution)
            out["solution"].push_back({board.ButtonPos(b).X, board.ButtonPos(b).Z});
        out["states"] = r.States;
        out["ms"] = static_cast<double>(std::llround(r.Ms * 1000)) / 1000;
        if (!r.Reason.empty()) out["reason"] = r.Reason;
        std::puts(out.dump().c_str());
        // An unsolvable result without a reason is a proof and returns 1; one with a reason means
        // the search gave up and returns 3.
        return r.Solvable ? 0 : r.Reason.empty() ? 1 : kGaveUp;
    } catch (const std::exception& e) { // a LayoutError, or a dump member of the wrong type
        std::fprintf(stderr, "blockpark solve: %s\n", e.what());
        return 2;
    }
}

} // namespace bp::tools
