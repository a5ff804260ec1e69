// blockpark solve FILE: the shortest list of taps that wins a layout, as one line of JSON.

#include "tools/CommandArgs.h"
#include "tools/ToolCommands.h"
#include "tools/solver/Solver.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bp::tools {

namespace {

constexpr int kMaxFps = 1000;
constexpr long long kMaxStates = 100'000'000; // about 8 GB of states
constexpr int kGaveUp = 3;

void Usage() {
    std::fputs("usage: blockpark solve FILE [--fps N] [--ties creation|reverse] [--max-states N]\n"
               "  prints {\"solvable\", \"presses\", \"solution\": [[x, z], ...], \"states\", \"ms\"}\n"
               "  (and \"reason\" when the search gave up); exit status 0 solvable, 1 proven unsolvable,\n"
               "  3 gave up without a proof (the state limit, or belts that never rest), 2 error\n",
               stderr);
}

} // namespace

int SolveMain(int argc, char** argv) {
    std::string file;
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
        } else if (arg == "--max-states" && hasValue) {
            if (!ReadWholeOption("solve", "--max-states", argv[++i], 1, kMaxStates, options.MaxStates))
                return 2;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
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
        Board board(LoadLayout(file));
        SolveResult r = Solve(board, options);
        nlohmann::ordered_json out;
        out["solvable"] = r.Solvable;
        out["presses"] = r.Solution.size();
        out["solution"] = nlohmann::ordered_json::array();
        for (int b : r.Solution)
            out["solution"].push_back({board.ButtonPos(b).X, board.ButtonPos(b).Z});
        out["states"] = r.States;
        out["ms"] = static_cast<double>(static_cast<long long>(r.Ms * 1000 + 0.5)) / 1000;
        if (!r.Reason.empty()) out["reason"] = r.Reason;
        std::puts(out.dump().c_str());
        return r.Solvable ? 0 : r.Reason.empty() ? 1 : kGaveUp;
    } catch (const LayoutError& e) {
        std::fprintf(stderr, "blockpark solve: %s\n", e.what());
        return 2;
    }
}

} // namespace bp::tools
