// The level tools as a user runs them: a wrong option is a message and exit status 2, never read
// as 0; solve tells a proof of no solution (1) from a search that gave up (3).
#include "support/CommandRun.h"
#include "support/TempDir.h"
#include "tools/ToolCommands.h"
#include "tools/solver/Layout.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bp::tools {
namespace {

using engine::test::CommandResult;
using engine::test::RunCommand;

// A pusher East at (0, 1, 3) with a block in front of it, over a hole; with a second tap, the block
// lands in front of a pusher North at (2, 1, 2), which pushes it into a hole at (2, 0, 4).
std::string PushLayout(int taps) {
    const char* east = R"({"Charges": 0, "Pushers": [{"Width": 1, "Length": 1, "Direction": [1, 0, 0],
                          "Position": [0, 1, 3]}], "Dispensers": [], "Position": [0, 1, 3]})";
    const char* north = R"({"Charges": 0, "Pushers": [{"Width": 1, "Length": 1, "Direction": [0, 0, 1],
                           "Position": [2, 1, 2]}], "Dispensers": [], "Position": [2, 1, 2]})";
    // For one tap the hole is at (2, 0, 3), right under the cell the East push moves the block to
    // from (1, 1, 3). For two taps that cell is plain floor and the hole lies one cell further
    // along Z, so the North push is needed as well.
    return std::string(R"({"ButtonData": [)") + east + (taps == 2 ? std::string(", ") + north : "") +
           R"(], "PushablesData": [{"Position": [1, 1, 3]}], "ConsumerData": [{"Amount": 1, "Position": )" +
           (taps == 2 ? "[2, 0, 4]" : "[2, 0, 3]") + "}]}";
}

TEST(ToolCommandsTest, OptionsAndOutcomesHaveTheirExitStatus) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    engine::test::TempDir dir;
    const std::string oneTap = dir.Write("one.json", PushLayout(1));
    const std::string twoTaps = dir.Write("two.json", PushLayout(2));
    const std::string stuck = dir.Write(
        "stuck.json",
        R"({"PushablesData": [{"Position": [1, 1, 3]}], "ConsumerData": [{"Amount": 1, "Position": [5, 0, 5]}]})");
    const std::string badBelt =
        dir.Write("belt.json", R"({"BeltData": [{"Direction": 9, "Position": [1, 0, 1]}]})");
    const std::string aFile = dir.Write("a-file", "x");
    // The game refuses this one with the same message (MissingLayoutTest).
    const std::string sharedCell = dir.Write("shared.json", R"({"ButtonData": [{"Position": [0, 1, 3]},
                                                                              {"Position": [0, 1, 3]}]})");
    struct Case {
        const char* name;
        int (*main)(int, char**);
        std::vector<std::string> args;
        int status;
        std::string message; // in the output for status 0, 1 and 3; in the error output for 2
    };
    const std::vector<Case> cases = {
        {"solvable", SolveMain, {"solve", oneTap}, 0, "\"solvable\":true"},
        {"proven unsolvable", SolveMain, {"solve", stuck}, 1, "\"solvable\":false"},
        {"gave up", SolveMain, {"solve", twoTaps, "--max-states", "1"}, 3, "\"reason\":\"gave up after"},
        {"max-states not a number",
         SolveMain,
         {"solve", oneTap, "--max-states", "abc"},
         2,
         "--max-states takes a whole number from 1 to 100000000, not 'abc'"},
        {"max-states with trailing text",
         SolveMain,
         {"solve", oneTap, "--max-states", "12k"},
         2,
         "not '12k'"},
        {"fps past the range",
         SolveMain,
         {"solve", oneTap, "--fps", "2147483647"},
         2,
         "--fps takes a whole number from 1 to 1000"},
        {"fps within the range", SolveMain, {"solve", twoTaps, "--fps", "144"}, 0, "\"presses\":2"},
        {"a bad layout", SolveMain, {"solve", badBelt}, 2, "BeltData[0].Direction is 9"},
        {"two buttons on one cell",
         SolveMain,
         {"solve", sharedCell},
         2,
         "ButtonData[1] shares the cell [0, 1, 3] with ButtonData[0]"},
        {"a directory", SolveMain, {"solve", dir.Path().string()}, 2, "is a directory"},
        {"seed not a number",
         GenerateMain,
         {"generate", "--seed", "abc", "--band", "0"},
         2,
         "--seed takes a whole number from 0 to"},
        {"band past the bands",
         GenerateMain,
         {"generate", "--seed", "1", "--band", "99"},
         2,
         "--band takes a whole number from 0 to"},
        {"count not a number",
         GenerateMain,
         {"generate", "--seed", "1", "--band", "0", "--count", "x"},
         2,
         "--count takes"},
        {"out at a file",
         GenerateMain,
         {"generate", "--seed", "1", "--band", "0", "--out", aFile},
         2,
         "--out " + aFile + " is not a directory"},
        {"levels seed not a number",
         [](int argc, char** argv) { return LevelsMain(argc, argv); },
         {"levels", "check", "--seed", "-"},
         2,
         "--seed takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandResult r = RunCommand(c.main, c.args);
        EXPECT_EQ(r.Status, c.status) << r.Out << r.Err;
        const std::string& shown = c.status == 2 ? r.Err : r.Out;
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
}

TEST(ToolCommandsTest, GenerateWritesEachLayoutItKeeps) {
    engine::test::TempDir dir;
    // Neither "new" nor "layouts" exists yet, so the command has to create both folders itself.
    const std::string out = (dir.Path() / "new" / "layouts").string();
    CommandResult r =
        RunCommand(GenerateMain, {"generate", "--seed", "3", "--band", "0", "--count", "2", "--out", out});
    // Fatal on purpose: without the folder the directory iterator below would throw and hide the
    // command's own error text.
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        files.push_back(entry.path().string());
        EXPECT_NO_THROW(LoadLayout(entry.path().string())) << entry.path();
    }
    // Every entry of the folder was counted, so a stray extra file fails this as much as a missing
    // layout does.
    EXPECT_EQ(files.size(), 2u);
}

} // namespace
} // namespace bp::tools
