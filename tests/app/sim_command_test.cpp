// `blockpark sim` as a user runs it: every mistake in its arguments or its script is a clear
// message and exit status 2, never an abort or a silent wrong answer.
#include "app/sim/GameReplay.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/resources/Resources.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace bp::testing {
namespace {

using engine::test::CommandResult;

// Adds the subcommand's own name in front, so each case lists just what a user types after it.
CommandResult RunSim(std::vector<std::string> args) {
    args.insert(args.begin(), "sim");
    return engine::test::RunCommand(app::SimCommand, std::move(args));
}

TEST(SimCommandTest, MistakesAreClearMessagesWithExitStatusTwo) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    engine::test::TempDir dir;
    auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    std::filesystem::create_directories(dir / "a-folder");
    ASSERT_EQ(mkfifo((dir / "a-pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message; // in the error output, or the standard output for status 0
    };
    const std::vector<Case> cases = {
        {"an endless wait",
         {script("w1", "wait 1e30\n")},
         2,
         "line 1: a command advances at most 1000000 frames"},
        {"a wait past 32-bit frames", {script("w2", "wait 71582789\n")}, 2, "at most 1000000 frames"},
        {"frames past the cap",
         {script("f", "frames 2147483647\n")},
         2,
         "line 1: a command advances at most"},
        {"a wait within the cap", {script("w3", "wait 2.5\ndump\n")}, 0, "\"frame\":151"},
        {"a script that is a directory", {dir / "a-folder"}, 2, "is a directory"},
        {"a missing script", {dir / "none"}, 2, "does not exist"},
        {"a frame rate with a fraction",
         {"--fps", "59.9", script("r1", "dump\n")},
         2,
         "--fps takes a whole number from 1 to 1000, not '59.9'"},
        {"a frame rate in exponent form", {"--fps", "1e2", script("r2", "dump\n")}, 2, "not '1e2'"},
        {"a whole frame rate", {"--fps", "30", script("r3", "frames 3\ndump\n")}, 0, "\"time\":0.1"},
        {"an empty store name",
         {"--store", "", script("e", "dump\n")},
         2,
         "--store takes a file name, not an empty text"},
        {"a script that is a pipe", {dir / "a-pipe"}, 2, "is not a regular file"},
        {"a store that is a directory",
         {"--store", dir / "a-folder", script("d", "dump\n")},
         2,
         "--store names a directory"},
        {"a store whose folder is a file",
         {"--store", dir / "w1/x.db", script("d2", "dump\n")},
         2,
         "cannot open the settings store"},
        {"a layout that is a directory",
         {script("l1", "layout " + (dir / "a-folder") + "\n")},
         2,
         "line 1: cannot read layout file: " + (dir / "a-folder") + ": is a directory"},
        {"an endless layout file",
         {script("l2", "layout /dev/zero\n")},
         2,
         "/dev/zero: is not a regular file"},
        {"a layout that is a pipe",
         {script("l3", "layout " + (dir / "a-pipe") + "\n")},
         2,
         "a-pipe: is not a regular file"},
        // A damaged store's text reaches the dump with its bad bytes replaced, never an exception.
        {"a stored name that is not UTF-8",
         {script("u", "store-str UserName \xff\xfe ann \xe2\x82\ndump\n")},
         0,
         "\"UserName\":\"\xEF\xBF\xBD\xEF\xBF\xBD ann \xEF\xBF\xBD"},
        {"text with the command's name in it",
         {script("s", "store-str s hello store-str\ndump\n")},
         0,
         "\"s\":\"hello store-str\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandResult r = RunSim(c.args);
        EXPECT_EQ(r.Status, c.status) << r.Err;
        const std::string& shown = c.status == 0 ? r.Out : r.Err;
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
}

// Starts the game on the same broken assets in two ways, through the command and through
// ReplayInGame, and expects both to name the table that is at fault.
TEST(SimCommandTest, AMissingOrDamagedTableIsSaidByTheSimAndTheLevelsCheck) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    // One good row for each table. A case spoils or leaves out a single table, so the name in the
    // message can't come from the other one.
    const std::string level = R"([{"StageId":1,"Point":10,"Parking":0,"DoubleReward":false}])";
    const std::string skin = R"([{"SkinId":1,"Prefab":"Car1","Icon":"Car1"}])";
    struct Case {
        std::string levelTable, skinTable; // empty: no file
        const char* named;
    };
    // The second case is well-formed JSON, but an object where the rows should be an array, so
    // parsing alone would not catch it.
    for (const Case& c :
         {Case{"", skin, "Table/level.0.json"}, Case{R"({"not": "rows"})", skin, "Table/level.0.json"},
          Case{level, "", "Table/skin.0.json"}}) {
        SCOPED_TRACE(c.named);
        engine::test::TempDir assets;
        std::filesystem::create_directories(assets / "StageData2");
        if (!c.levelTable.empty()) assets.Write("Table/level.0.json", c.levelTable);
        if (!c.skinTable.empty()) assets.Write("Table/skin.0.json", c.skinTable);
        // The root holds for the whole process, so it must be set before either start below.
        engine::Resources::SetAssetRoot(assets.Path().string());
        engine::test::TempDir dir;
        std::ofstream(dir / "s") << "dump\n";
        CommandResult r = RunSim({dir / "s"});
        // The levels check replays each solution in the game.
        std::string verdict = app::ReplayInGame("{}", {{3, 3}}, 60);
        // Moved off the temporary folder before the checks and before that folder goes out of
        // scope, so later cases and tests don't look for assets there.
        engine::Resources::SetAssetRoot("");
        EXPECT_EQ(r.Status, 2);
        EXPECT_NE(r.Err.find(std::string("blockpark sim: the game could not start: ") + c.named),
                  std::string::npos)
            << r.Err;
        // The verdict must begin with the message, while the command's error output only has to
        // contain it.
        EXPECT_EQ(verdict.rfind(std::string("the game could not start: ") + c.named, 0), 0u) << verdict;
    }
}

} // namespace
} // namespace bp::testing
