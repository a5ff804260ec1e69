// The level set's parts: layout files round-trip and name their bad members, and the level table's
// points and rewards.

#include "tools/levels/LevelSet.h"

#include <gtest/gtest.h>

namespace bp::tools {
namespace {

TEST(LayoutFile, RoundTripsAndNamesTheBadMember) {
    Layout l = TutorialLayouts()[2];
    l.Belts.push_back({3, {4, 0, 4}});
    l.Hints.push_back({1, 1, 3});
    Layout back = ParseLayout(LayoutToJson(l));
    EXPECT_EQ(LayoutToJson(back), LayoutToJson(l));
    EXPECT_EQ(back.Blocks, l.Blocks);

    try {
        ParseLayout(R"({"ButtonData": [{"Charges": 0, "Position": [1, 1]}]})");
        FAIL() << "a two-component position was accepted";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("ButtonData[0].Position"), std::string::npos) << e.what();
    }
}

TEST(LevelTable, PointsRiseAndRewardsAvoidTheSkinSlots) {
    std::vector<double> difficulty;
    for (int i = 0; i < kShippedLayouts; ++i)
        difficulty.push_back(i * 0.3);
    auto rows = MakeLevelTable(difficulty);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kShippedLayouts));
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i].Point, rows[i - 1].Point);
    int parking = 0;
    for (const LevelRow& r : rows) {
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
