#pragma once
// The players a report reads: each a data directory holding the game's `events.db`, named one by
// one or as a folder of such directories. Each file is opened read-only and streamed into a tally,
// a few files side by side; whatever cannot be read is one line, and the rest is still read.

#include "app/report/EventTally.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bp::app::report {

// An event file larger than this is not one the game wrote (it keeps its latest 4,000 events).
constexpr std::uintmax_t kMaxEventFileBytes = 64ull << 20;

// The player directories the `--data` arguments name, in order (a folder's players by name);
// a line in `problems` for each argument or folder that names none.
std::vector<std::filesystem::path> PlayerDirectories(const std::vector<std::string>& data,
                                                     std::vector<std::string>& problems);

struct PlayersRead {
    Tally Totals;
    int64_t Events = 0;                // events read, known or not
    int64_t UnknownEvents = 0;         // of a kind the report does not know
    std::vector<std::string> Problems; // in the order of the players
};
// `threads` files are read at a time (at least one).
PlayersRead ReadPlayers(const std::vector<std::filesystem::path>& players, int threads);

} // namespace bp::app::report
