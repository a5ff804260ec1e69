// blockpark levels build|check|report: the shipped level set.

#include "tools/CommandArgs.h"
#include "tools/ToolCommands.h"
#include "tools/levels/LevelSet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace bp::tools {

namespace {

void Usage() {
    std::fputs("usage: blockpark levels check  [--assets DIR]\n"
               "       blockpark levels report [--assets DIR] [--out FILE] [--before DIR]\n"
               "       blockpark levels build  [--assets DIR] [--doc FILE] [--before DIR] [--seed N] "
               "[--attempts N]\n"
               "  check: every shipped layout is solvable, robust to event order and replays in the game;\n"
               "         centred, clean, distinct, demanding, rising, mechanics one at a time, the\n"
               "         teaching levels and their hints, and the level table (see docs/levels.md)\n"
               "  report: the figures and the table of the shipped levels (markdown), beside another set's\n"
               "  build: generates the 115 layouts and the level table (and the levels doc)\n",
               stderr);
}

} // namespace

// The action is argv[1] and the options after it are read the same way for the three actions, so
// one that an action has no use for is accepted and has no effect. An unknown action is noticed
// after its options have been read.
int LevelsMain(int argc, char** argv, const GameReplayHook& replay) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    std::string_view action = argv[1];
    BuildOptions options;
    // Set before the options are read, so that --assets replaces it.
    options.AssetDir = DefaultAssetDir();
    std::string out;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue)
            options.AssetDir = argv[++i];
        else if (arg == "--doc" && hasValue)
            options.DocPath = argv[++i];
        else if (arg == "--before" && hasValue)
            options.BeforeDir = argv[++i];
        else if (arg == "--out" && hasValue)
            out = argv[++i];
        else if (arg == "--seed" && hasValue) {
            if (!ReadWholeOption("levels", "--seed", argv[++i], 0, INT64_MAX, options.Seed)) return 2;
        } else if (arg == "--attempts" && hasValue) {
            if (!ReadWholeOption("levels", "--attempts", argv[++i], 1, 10'000'000, options.AttemptsPerBand))
                return 2;
        } else {
            Usage();
            return 2;
        }
    }
    std::string log;
    if (action == "check") {
        // The hook has to be in place before CheckLevelSet runs. Without one, SetGameReplayHook is
        // not called.
        if (replay) SetGameReplayHook(replay);
        bool ok = CheckLevelSet(options.AssetDir, log);
        // The log is printed whether the check passed or not, and the verdict is the last line.
        std::fputs(log.c_str(), stdout);
        std::puts(ok ? "levels check: passed" : "levels check: FAILED");
        return ok ? 0 : 1;
    }
    if (action == "report") {
        std::vector<LevelReport> reports;
        // One pass gives both the figures for the tables and the verdict that sets the exit
        // status.
        bool ok = CheckLevelSet(options.AssetDir, log, &reports);
        std::vector<LevelReport> before;
        if (!options.BeforeDir.empty()) {
            std::string beforeLog;
            // The other set is here for comparison: its log and its verdict are dropped, so its
            // failures do not change the exit status.
            CheckLevelSet(options.BeforeDir, beforeLog, &before);
        }
        // A --before set that yields no reports is handled as if the option had not been given.
        std::string doc = LevelsMarkdown(reports, "", before.empty() ? nullptr : &before);
        if (out.empty()) {
            std::fputs(doc.c_str(), stdout);
        } else {
            std::ofstream file(out, std::ios::trunc);
            file << doc;
            // Tested after the write, this also catches a file that could not be opened, since
            // output to a failed stream does nothing and leaves it failed.
            if (!file) {
                std::fprintf(stderr, "blockpark levels report: cannot write %s\n", out.c_str());
                return 2;
            }
        }
        // The report is written even when the check fails. The log then goes to standard error,
        // which keeps it out of markdown sent to standard output.
        if (!ok) std::fputs(log.c_str(), stderr);
        return ok ? 0 : 1;
    }
    if (action == "build") {
        // The log is printed in both cases, and a failed build returns 1, as a failed check does.
        bool ok = BuildLevelSet(options, log);
        std::fputs(log.c_str(), stdout);
        return ok ? 0 : 1;
    }
    Usage();
    return 2;
}

} // namespace bp::tools
