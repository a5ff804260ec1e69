#include "app/report/ReportCommand.h"

#include "app/report/LevelRows.h"
#include "app/report/PlayerFiles.h"
#include "app/report/ReportPage.h"
#include "tools/CommandArgs.h"
#include "tools/levels/LevelSet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bp::app {

namespace {

constexpr const char* kUsage =
    "usage: blockpark report --data DIR [--data DIR ...] --out FILE.html [--json] [--assets DIR] [--threads "
    "N]\n"
    "  --data DIR     a player's data directory (holding events.db), or a folder of them\n"
    "  --out FILE     the page to write: charts of every level, one self-contained HTML file\n"
    "  --json         also print the per-level table to standard output as a JSON array\n"
    "  --assets DIR   the level layouts to measure (the shipped ones by default)\n"
    "  --threads N    event files read side by side (1 to 64; 4 by default)\n"
    "exit status: 0 the page is written from every input, 1 written with some input left out (each\n"
    "said on standard error), 2 a bad option or a page that cannot be written";

int Fail(const std::string& message) {
    std::fprintf(stderr, "blockpark report: %s\n", message.c_str());
    return 2;
}

} // namespace

int ReportMain(int argc, char** argv) {
    std::vector<std::string> data;
    std::string out, assets = tools::DefaultAssetDir();
    bool json = false;
    int64_t threads = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue) {
            data.emplace_back(argv[++i]);
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--threads" && hasValue) {
            if (!tools::ReadWholeOption("report", "--threads", argv[++i], 1, 64, threads)) return 2;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--help" || arg == "-h") {
            std::puts(kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "blockpark report: unknown argument '%s'\n%s\n", argv[i], kUsage);
            return 2;
        }
    }
    if (data.empty()) return Fail("no player data: name a data directory with --data DIR");
    if (out.empty()) return Fail("no page to write: name it with --out FILE.html");
    std::error_code ec;
    if (std::filesystem::is_directory(out, ec)) return Fail("--out names a directory: " + out);

    report::ReportData report;
    const std::vector<std::filesystem::path> players = report::PlayerDirectories(data, report.Problems);
    report::PlayersRead read = report::ReadPlayers(players, static_cast<int>(threads));
    report.Problems.insert(report.Problems.end(), read.Problems.begin(), read.Problems.end());
    report.Players = read.Totals.Players();
    report.Events = read.Events;
    report.UnknownEvents = read.UnknownEvents;
    report.AdImpressions = read.Totals.AdImpressions();
    report.Levels = report::JoinMeasures(read.Totals, assets, report.Problems);

    // Written beside the page, then moved over it: a reader never sees half a page.
    const std::string page = report::ReportHtml(report);
    const std::string partial = out + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << page;
        if (!file.flush()) {
            std::filesystem::remove(partial, ec);
            return Fail("cannot write " + out);
        }
    }
    std::filesystem::rename(partial, out, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return Fail("cannot write " + out);
    }
    for (const std::string& line : report.Problems)
        std::fprintf(stderr, "blockpark report: %s\n", line.c_str());
    if (json) std::puts(report::LevelsJson(report.Levels).dump(2).c_str());
    std::fprintf(stderr, "blockpark report: %lld players, %lld events, %zu levels: %s\n",
                 static_cast<long long>(report.Players), static_cast<long long>(report.Events),
                 report.Levels.size(), out.c_str());
    return report.Problems.empty() ? 0 : 1;
}

} // namespace bp::app
