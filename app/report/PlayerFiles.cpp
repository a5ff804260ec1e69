#include "app/report/PlayerFiles.h"

#include "sdk/analytics/EventFile.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

namespace bp::app::report {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEventFile = "events.db";

bool HasEventFile(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(dir / kEventFile, ec));
}

std::string Shown(const sdk::AnalyticsEvent& e) {
    std::string text = e.Kind;
    for (const std::string& t : e.Texts)
        text += ":" + t;
    return text.size() > 120 ? text.substr(0, 117) + "..." : text;
}

struct FileRead {
    int64_t Events = 0, Unknown = 0;
    std::vector<std::string> Problems; // none: read whole
};

// One player's file into `tally`; what was read before a fault still counts.
FileRead ReadOne(const fs::path& dir, Tally& tally) {
    FileRead r;
    const fs::path path = dir / kEventFile;
    const std::string name = path.string();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::is_regular_file(status)) {
        r.Problems.push_back(name + ": not a regular file; left out");
        return r;
    }
    const std::uintmax_t bytes = fs::file_size(path, ec);
    if (ec || bytes > kMaxEventFileBytes) {
        r.Problems.push_back(name + ": larger than " + std::to_string(kMaxEventFileBytes) +
                             " bytes; left out");
        return r;
    }
    std::string why;
    auto file = sdk::EventFile::OpenToRead(name, why);
    if (!file) {
        r.Problems.push_back(name + ": not an event file the game wrote (" + why + "); left out");
        return r;
    }
    std::string firstUnknown;
    tally.BeginPlayer();
    const bool whole = file->Each(
        [&](const sdk::AnalyticsEvent& e) {
            ++r.Events;
            if (!tally.Add(e) && r.Unknown++ == 0) firstUnknown = Shown(e);
        },
        why);
    tally.EndPlayer();
    if (!whole)
        r.Problems.push_back(name + ": damaged after " + std::to_string(r.Events) + " events (" + why +
                             "); the events before it are counted");
    if (r.Unknown > 0)
        r.Problems.push_back(
            name + ": " + std::to_string(r.Unknown) + (r.Unknown == 1 ? " event" : " events") +
            " of a kind the report does not know, left out (the first: " + firstUnknown + ")");
    return r;
}

} // namespace

std::vector<fs::path> PlayerDirectories(const std::vector<std::string>& data,
                                        std::vector<std::string>& problems) {
    std::vector<fs::path> players;
    for (const std::string& arg : data) {
        const fs::path dir(arg);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            problems.push_back(arg + ": not a directory; left out");
            continue;
        }
        if (HasEventFile(dir)) {
            players.push_back(dir);
            continue;
        }
        // A folder of players: every directory inside it (by name), each with its events.db.
        std::vector<fs::path> inside;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec)) inside.push_back(it->path());
        if (inside.empty()) {
            problems.push_back(arg + ": no " + kEventFile + " here, nor in a folder inside it; left out");
            continue;
        }
        std::sort(inside.begin(), inside.end());
        for (const fs::path& p : inside) {
            if (HasEventFile(p))
                players.push_back(p);
            else
                problems.push_back(p.string() + ": no " + kEventFile + "; left out");
        }
    }
    return players;
}

PlayersRead ReadPlayers(const std::vector<fs::path>& players, int threads) {
    const size_t workers =
        std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, std::max<size_t>(players.size(), 1));
    std::vector<Tally> tallies(workers);
    std::vector<FileRead> reads(players.size());
    std::atomic<size_t> next{0};
    auto work = [&](size_t w) {
        for (size_t i; (i = next.fetch_add(1)) < players.size();)
            reads[i] = ReadOne(players[i], tallies[w]);
    };
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w)
        pool.emplace_back(work, w);
    work(0);
    for (std::thread& t : pool)
        t.join();
    PlayersRead out;
    for (const Tally& t : tallies)
        out.Totals.Merge(t);
    for (const FileRead& r : reads) {
        out.Events += r.Events;
        out.UnknownEvents += r.Unknown;
        out.Problems.insert(out.Problems.end(), r.Problems.begin(), r.Problems.end());
    }
    return out;
}

} // namespace bp::app::report
