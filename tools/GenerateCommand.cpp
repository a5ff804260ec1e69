// blockpark generate --seed N --band B: layouts of one mechanic band that the solver proves and
// the analyses keep, as JSON on standard output or as files.

#include "tools/CommandArgs.h"
#include "tools/ToolCommands.h"
#include "tools/generator/Generator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace bp::tools {

namespace {

// Both limits fit an int, so the cast in ReadWholeOption keeps the value it has checked.
constexpr int kMaxCount = 100'000;
constexpr int kMaxAttempts = 10'000'000;

// The number printed before a band's name is its index in Bands(), which is the value --band
// takes. The text goes to standard error, so standard output carries nothing but layouts.
void Usage() {
    std::fputs("usage: blockpark generate --seed N --band B [--count K] [--attempts A] [--out DIR]\n"
               "  bands:\n",
               stderr);
    for (size_t b = 0; b < Bands().size(); ++b)
        std::fprintf(stderr, "    %zu  %s\n", b, Bands()[b].Name);
    std::fputs("  prints the first kept layout (or writes K of them to DIR), and a summary on stderr\n",
               stderr);
}

} // namespace

// Returns 0 when at least one layout was kept, 1 when the run ended with none, and 2 for bad
// arguments or a layout that could not be written.
int GenerateMain(int argc, char** argv) {
    // ReadWholeOption accepts no negative seed or band, so -1 still being there after the loop
    // means the option was not given.
    long long seed = -1;
    int band = -1, count = 1, attempts = 20000;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option in last place has no value to take, so it falls through to the usage text and
        // status 2.
        bool hasValue = i + 1 < argc;
        const int lastBand = static_cast<int>(Bands().size()) - 1;
        if (arg == "--seed" && hasValue) {
            if (!ReadWholeOption("generate", "--seed", argv[++i], 0, INT64_MAX, seed)) return 2;
        } else if (arg == "--band" && hasValue) {
            if (!ReadWholeOption("generate", "--band", argv[++i], 0, lastBand, band)) return 2;
        } else if (arg == "--count" && hasValue) {
            if (!ReadWholeOption("generate", "--count", argv[++i], 1, kMaxCount, count)) return 2;
        } else if (arg == "--attempts" && hasValue) {
            if (!ReadWholeOption("generate", "--attempts", argv[++i], 1, kMaxAttempts, attempts)) return 2;
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else {
            Usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    if (!out.empty()) {
        // With an error_code, create_directories does not throw. A directory that already exists
        // is fine too, so the test is whether one is there afterwards.
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        if (!std::filesystem::is_directory(out)) {
            std::fprintf(stderr, "blockpark generate: --out %s is not a directory that can be made%s%s\n",
                         out.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
            return 2;
        }
    }
    if (seed < 0 || band < 0 || band >= static_cast<int>(Bands().size()) || count < 1 || attempts < 1) {
        Usage();
        return 2;
    }
    GenerateStats stats;
    // Each layout is printed or written as soon as it passes, so a long run keeps none in memory.
    bool first = true;
    auto keep = [&](const Candidate& c) {
        std::fprintf(
            stderr,
            "kept attempt %d: %d taps, difficulty %.1f, %zu states, random win %.3f broken %.3f (%s)\n",
            c.Attempt, c.Metrics.Presses, c.Metrics.Difficulty, c.Metrics.States, c.Metrics.RandomWin20,
            c.Metrics.BrokenChance, FeatureNames(c.Metrics.Features).c_str());
        if (out.empty()) {
            // Without --out, a run with --count 3 that keeps three layouts prints three lines on
            // standard error but one JSON layout on standard output, which therefore stays a
            // single document.
            if (first) std::fputs(LayoutToJson(c.Level).c_str(), stdout);
            first = false;
            return;
        }
        // Band 2, seed 7 and attempt 41 give DIR/band2_seed7_41.json.
        SaveLayout(c.Level, out + "/band" + std::to_string(band) + "_seed" + std::to_string(seed) + "_" +
                                std::to_string(c.Attempt) + ".json");
    };
    int kept = 0;
    try {
        kept = GenerateEach(static_cast<uint64_t>(seed), band, count, attempts, keep, &stats);
    } catch (const LayoutError& e) { // a layout that could not be written
        std::fprintf(stderr, "blockpark generate: %s\n", e.what());
        return 2;
    }
    // The max keeps a run with no attempts from dividing by zero; 3 kept of 2000 attempts prints
    // 1.5 per thousand.
    std::fprintf(stderr,
                 "band %d (%s): %d candidates, %d solvable, %d kept (%.1f per thousand); rejected:", band,
                 Bands()[band].Name, stats.Attempts, stats.Solvable, stats.Kept,
                 1000.0 * stats.Kept / std::max(1, stats.Attempts));
    for (int r = 0; r < kNumReasons; ++r)
        std::fprintf(stderr, " %s %d", RejectReasonName(r), stats.Rejected[r]);
    std::fputc('\n', stderr);
    // Keeping fewer layouts than --count asked for still counts as success.
    return kept == 0 ? 1 : 0;
}

} // namespace bp::tools
