#pragma once
// What the scenario runner's `dump` command prints: the game's state as one flat JSON object,
// one member a row of the table in StateDump.cpp. Members that report events (sounds, analytics,
// log lines) hand over only what came since the last dump. A new member is one more row.

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
class LogCapture;
}

namespace bp::app {

// What the members read besides the game's own singletons.
struct DumpSource {
    engine::LogCapture& Log; // the lines the game logged since the last dump
};

struct DumpMember {
    const char* Key;
    nlohmann::json (*Read)(DumpSource& source);
};

const std::vector<DumpMember>& DumpMembers();

nlohmann::json DumpState(DumpSource& source);

} // namespace bp::app
