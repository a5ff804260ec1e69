// The level set's parts: the levels check reports a level set that breaks one of its points,
// layout files round-trip and name their bad members, and the level table's points and rewards.

#include "../support/TempDir.h"
#include "tools/levels/LevelSet.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace bp::tools {
namespace {

TEST(LevelsCheck, ReportsASetThatBreaksAPoint) {
    struct Case {
        const char* Name;
        std::function<void(std::vector<Layout>&)> Break;
        const char* Expected; // in the check's log
    };
    const std::vector<Case> cases = {
        {"a level off centre", [](std::vector<Layout>& ls) { ShiftLayout(ls[49], 2, 0); },
         "level 50 (Standard_49): off centre"},
        {"a level twice", [](std::vector<Layout>& ls) { ls[60] = ls[59]; }, "levels share their graph"},
        {"the first button first",
         [](std::vector<Layout>& ls) {
             Layout& l = ls[40];
             int first = Solve(Board(l)).Solution.front();
             std::swap(l.ButtonData[0], l.ButtonData[static_cast<size_t>(first)]);
         },
         "level 41 (Standard_40): the solution starts with the first button"},
        {"falling levels", [](std::vector<Layout>& ls) { std::reverse(ls.begin() + 3, ls.end()); },
         "taps rise with the level number only by Kendall tau"},
        {"a teaching level without hints", [](std::vector<Layout>& ls) { ls[1].HintData.clear(); },
         "level 2 (Standard_1): HintData"},
    };
    std::vector<Layout> shipped;
    shipped.reserve(kShippedLayouts);
    for (int i = 0; i < kShippedLayouts; ++i)
        shipped.push_back(LoadLayout(LayoutPath(DefaultAssetDir(), i)));
    SetGameReplayHook(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::test::TempDir dir;
        std::filesystem::create_directories(dir / "StageData2");
        std::filesystem::create_directories(dir / "Table");
        std::filesystem::copy_file(LevelTablePath(DefaultAssetDir()), LevelTablePath(dir.Path().string()));
        std::vector<Layout> levels = shipped;
        c.Break(levels);
        for (int i = 0; i < kShippedLayouts; ++i)
            SaveLayout(levels[static_cast<size_t>(i)], LayoutPath(dir.Path().string(), i));
        std::string log;
        EXPECT_FALSE(CheckLevelSet(dir.Path().string(), log));
        size_t at = log.find(c.Expected);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.compare(log.rfind('\n', at) + 1, 5, "FAIL "), 0)
            << log; // on a line of its own that fails
    }
}

TEST(LayoutFile, RoundTripsAndNamesTheBadMember) {
    Layout l = TutorialLayouts()[2];
    l.BeltData.push_back({3, {4, 0, 4}});
    l.HintData.push_back({1, 1, 3});
    Layout back = ParseLayout(LayoutToJson(l));
    EXPECT_EQ(LayoutToJson(back), LayoutToJson(l));
    EXPECT_EQ(back.PushablesData, l.PushablesData);
    // The one writer writes every shipped layout back byte for byte, as `levels build` wrote it.
    for (int n = 0; n < kShippedLayouts; ++n) {
        std::string path = LayoutPath(DefaultAssetDir(), n);
        std::string text = levelformat::ReadLayoutText(path);
        EXPECT_EQ(LayoutToJson(ParseLayout(text)), text) << path;
    }

    try {
        ParseLayout(R"({"ButtonData": [{"Charges": 0, "Position": [1, 1]}]})");
        FAIL() << "a two-component position was accepted";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("ButtonData[0].Position"), std::string::npos) << e.what();
    }
}

TEST(LevelTable, PointsRiseAndRewardsAvoidTheSkinSlots) {
    std::vector<double> difficulty;
    difficulty.reserve(kShippedLayouts);
    // Difficulties climb evenly, 0, 0.3, 0.6 and so on, so points may stay level from one row to
    // the next but not fall.
    for (int i = 0; i < kShippedLayouts; ++i)
        difficulty.push_back(i * 0.3);
    auto rows = MakeLevelTable(difficulty);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kShippedLayouts));
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i].Point, rows[i - 1].Point);
    int parking = 0;
    for (const LevelRow& r : rows) {
        // Adds 1 for a row with parking, whatever its amount. The final check needs at least one
        // such row, or the loop would also pass on a table that gives no parking at all.
        parking += r.Parking > 0;
        // Every fifth won level is a skin reward's slot; a reward put there would never show.
        if (r.StageId % 5 == 0) {
            EXPECT_FALSE(r.DoubleReward || r.Parking > 0) << r.StageId;
        }
    }
    EXPECT_GT(parking, 0);
}

} // namespace
} // namespace bp::tools
