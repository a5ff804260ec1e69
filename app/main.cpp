// blockpark: plays the game, and runs the developer tools as sub-commands.
#include "app/EventsCommand.h"
#include "app/report/ReportCommand.h"
#include "app/sim/GameReplay.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tools/ToolCommands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#ifdef BLOCKPARK_HAS_DESKTOP
#include "app/desktop/DesktopPlay.h"
#include "app/desktop/UserStore.h"
#endif

namespace {

using CommandMain = int (*)(int argc, char** argv);

// One row of the command table. Run follows main's convention: argv[0] is the command's own name
// and the returned value becomes the exit status.
struct Command {
    const char* Name;
    CommandMain Run;
    const char* Help;
};

// Stands in for play when there is no window frontend. A desktop build points kPlay elsewhere and
// leaves this without a caller, hence maybe_unused.
[[maybe_unused]] int PlayHeadless(int, char**) {
    engine::Log::Info("No window frontend in this build yet: running an empty scene headless for one second");
    engine::World world;
    world.Advance(1.0);
    std::printf("blockpark: ran %llu headless frames\n",
                static_cast<unsigned long long>(engine::Time::FrameCount()));
    return 0;
}

// The level check replays each solution through the real game.
int Levels(int argc, char** argv) {
    return bp::tools::LevelsMain(argc, argv, bp::app::RealGameReplay());
}

// The reminders the notification stand-in holds beside the player's settings.
int Notifications(int argc, char** argv) {
#ifdef BLOCKPARK_HAS_DESKTOP
    return bp::app::NotificationsCommand(argc, argv, bp::app::UserStorePath());
#else
    return bp::app::NotificationsCommand(argc, argv, "");
#endif
}

#ifdef BLOCKPARK_HAS_DESKTOP
// The table's play row and main's fallback both go through kPlay, so the two ways of starting the
// game run the same function.
constexpr CommandMain kPlay = bp::app::PlayMain;
constexpr const char* kPlayHelp =
    "play the game in a window (the default): play [--windowed WxH] [--screenshot FILE [--after S]] [--help]";
#else
constexpr CommandMain kPlay = PlayHeadless;
constexpr const char* kPlayHelp = "play the game (the default; this build has no window frontend)";
#endif

// The analytics events kept in the player's data directory.
int Events(int argc, char** argv) {
#ifdef BLOCKPARK_HAS_DESKTOP
    return bp::app::EventsMain(argc, argv, bp::app::UserDataDirectory());
#else
    return bp::app::EventsMain(argc, argv, "");
#endif
}

// Sub-commands: the first argument picks one; each gets the arguments after its name.
const Command kCommands[] = {
    {"play", kPlay, kPlayHelp},
    {"sim", bp::app::SimCommand,
     "run a scenario script headless: sim [SCRIPT|-] [--store FILE] [--fps N] [--from-notification]"},
    {"notifications", Notifications,
     "the pending reminders with their local times: notifications [--store FILE]"},
    {"solve", bp::tools::SolveMain, "shortest winning taps of a layout, as JSON: solve FILE"},
    {"generate", bp::tools::GenerateMain,
     "make layouts of a mechanic band: generate --seed N --band B [--out DIR]"},
    {"events", Events, "the latest analytics events: events [--last N] [--kind K] [--data DIR]"},
    {"levels", Levels, "the shipped level set: levels check | report | build"},
    {"report", bp::app::ReportMain,
     "what players did with each level, as a page: report --data DIR --out FILE.html [--json]"},
};

void Usage() {
    std::puts("usage: blockpark [command] [arguments]");
    for (const Command& c : kCommands)
        std::printf("  %-12s %s\n", c.Name, c.Help);
}

} // namespace

// A first argument without a leading dash must name a command; no argument, or an option such as
// --windowed, goes to play. For "blockpark sim a.txt", SimCommand gets argc 2 with argv[0] "sim"
// and argv[1] "a.txt".
int main(int argc, char** argv) {
    // Help is answered here only as the first argument; "play --help" is left to the play command.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        Usage();
        return 0;
    }
    // An empty first argument also enters this branch, as its first character is the terminator,
    // and is reported as unknown.
    if (argc > 1 && argv[1][0] != '-') {
        for (const Command& c : kCommands)
            if (std::string_view(argv[1]) == c.Name) return c.Run(argc - 1, argv + 1);
        std::fprintf(stderr, "blockpark: unknown command '%s'\n", argv[1]);
        Usage();
        return 2;
    }
    // argv is passed unshifted: argv[0] is the program's name here and "play" when the command was
    // typed, so options start at index 1 either way.
    return kPlay(argc, argv);
}
