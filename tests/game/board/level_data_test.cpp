// Level records, the level table and the layout cycle.
#include "engine/resources/AssetError.h"
#include "engine/resources/Resources.h"
#include "game/board/LevelManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace bp;
using engine::Resources;

namespace {

// Only the four exact unit vectors map to their own direction. The zero vector, a diagonal such as
// (1, 0, 1) and a longer step such as (0, 0, 2) all fall back to North, so a North result does not
// prove that the input pointed north.
TEST(DirectionTest, ConversionsFollowTheTableAndFallBack) {
    struct Case {
        Vector3Int v;
        Direction d;
    };
    for (const Case& c : {Case{{0, 0, 1}, Direction::North}, Case{{1, 0, 0}, Direction::East},
                          Case{{0, 0, -1}, Direction::South}, Case{{-1, 0, 0}, Direction::West},
                          Case{{0, 0, 0}, Direction::North}, Case{{1, 0, 1}, Direction::North},
                          Case{{0, 0, 2}, Direction::North}})
        EXPECT_EQ(DirectionExt::ToDirection(c.v), c.d) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_EQ(DirectionExt::ToVector3Int(Direction::West), (Vector3Int{-1, 0, 0}));
    // Going the other way, a number outside the table, such as 4 just past the end or -1 just
    // before it, gives the zero vector and neither wraps nor throws.
    EXPECT_EQ(DirectionExt::ToVector3Int(4), (Vector3Int{0, 0, 0}));
    EXPECT_EQ(DirectionExt::ToVector3Int(-1), (Vector3Int{0, 0, 0}));
}

// Levels count from 1 and files from 0, so the file number is (level - 1) % 115: level 115 gives
// 114, and level 116 gives 115 % 115 = 0, the first layout again.
TEST(LevelManagerTest, LayoutsRepeatInACycleOf115) {
    EXPECT_EQ(LevelManager::LayoutPath(1), "StageData2/Standard_0");
    EXPECT_EQ(LevelManager::LayoutPath(115), "StageData2/Standard_114");
    EXPECT_EQ(LevelManager::LayoutPath(116), "StageData2/Standard_0");
    EXPECT_EQ(LevelManager::LayoutPath(117), "StageData2/Standard_1");
}

TEST(LevelManagerTest, TableRowsMatchKeysRegardlessOfCaseAndTheLastRowServesLaterLevels) {
    nlohmann::json table = nlohmann::json::array();
    // The keys differ from one another in their letter case, and "extra" matches no field the test
    // reads; neither may stop a row from being parsed.
    for (int i = 0; i < 100; ++i)
        table.push_back({{"stageid", i},
                         {"POINT", i * 10},
                         {"Parking", 1},
                         {"doubleReward", i % 2 == 1},
                         {"extra", "x"}});
    table.push_back(nlohmann::json::object()); // row 101: every field missing
    LevelManager manager;
    manager.StageList = LevelManager::ParseTable(table, "test");
    // Level n reads row n - 1, so level 100 takes the row made with i = 99: Point is 99 * 10 =
    // 990, and since 99 is odd its reward is doubled.
    EXPECT_EQ(manager.GetStageInfo(100).Point, 990);
    EXPECT_TRUE(manager.GetStageInfo(100).DoubleReward);
    EXPECT_EQ(manager.GetStageInfo(101).Point, 0);
    // Level 250 is past the 101 rows and gets the last one, which is the empty object, so the flag
    // is false. Once that row is popped, the same level gets the row with StageId 99.
    EXPECT_FALSE(manager.GetStageInfo(250).DoubleReward);
    manager.StageList.pop_back();
    EXPECT_EQ(manager.GetStageInfo(250).StageId, 99);
    EXPECT_THROW(LevelManager::ParseTable(nlohmann::json::object(), "test"), engine::AssetError);
    // Numbers past 32 bits are held at the nearest end, not wrapped.
    struct Case {
        const char* point;
        int32_t read;
    };
    // The first number is 2^32 + 3 and would wrap to 3, and the last is 2^64 - 1 and would wrap to
    // -1; both must read as the 32-bit maximum. Fractions are cut, so 12.9 gives 12. The minimum
    // is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus sign
    // applies.
    for (const Case& c :
         {Case{"4294967299", 2147483647}, Case{"-4294967299", -2147483647 - 1}, Case{"1e20", 2147483647},
          Case{"-1e20", -2147483647 - 1}, Case{"12.9", 12}, Case{"18446744073709551615", 2147483647}}) {
        // The number is parsed from text so that it reaches ParseTable in whichever form the JSON
        // library picks for it: signed, unsigned or floating point.
        auto rows = LevelManager::ParseTable(
            nlohmann::json::parse(std::string(R"([{"Point": )") + c.point + "}]"), "t");
        EXPECT_EQ(rows[0].Point, c.read) << c.point;
    }
}

TEST(LevelDataTest, TheBoardReadsTheLayoutsRecordsAndItsJsonRoundTrips) {
    const char* text =
        R"({"ButtonData":[{"Charges":3,"Pushers":[{"Width":1,"Length":2,"Direction":[1,0,0],"Position":[1,1,1]}],
        "Dispensers":[{"Direction":[0,0,1],"Position":[1,1,1]}],"Position":[1,1,1]}],
        "PushablesData":[{"Position":[2,1,1]}],"ConsumerData":[{"Amount":2,"Position":[4,0,1]}],"DispenserData":[],
        "BeltData":[{"Direction":1,"Position":[3,0,1]}],"HintData":[[1,1,1]]})";
    auto level = ParseLevelData(text, "inline");
    ASSERT_EQ(level->ButtonData.size(), 1u);
    EXPECT_EQ(level->ButtonData[0].Pushers[0].Length, 2);
    EXPECT_EQ(Grid(level->ButtonData[0].Dispensers[0].Direction), (Vector3Int{0, 0, 1}));
    EXPECT_EQ(DirectionExt::ToVector3Int(level->BeltData[0].Direction), (Vector3Int{1, 0, 0})); // a number
    EXPECT_EQ(Grid(level->ConsumerData[0].Position), (Vector3Int{4, 0, 1}));
    EXPECT_EQ(level->HintData, (std::vector<levelformat::Cell>{{1, 1, 1}}));
    std::string written = levelformat::LayoutToJson(*level);
    auto again = ParseLevelData(written, "again");
    EXPECT_EQ(levelformat::LayoutToJson(*again), written);
    EXPECT_THROW(ParseLevelData(R"({"ButtonData":[{"Position":[1,1]}]})", "bad"), engine::AssetError);
    try {
        ParseLevelData("{not json", "Standard_9.json");
        FAIL();
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Standard_9.json"), std::string::npos);
    }
}

TEST(LevelManagerTest, MissingLayoutIsNullAndAnOverrideIsReadAfresh) {
    // The folder exists but holds no layout file, so level 3, which maps to Standard_2, has
    // nothing to load until the override supplies its text.
    auto root = std::filesystem::temp_directory_path() / "bp_level_test";
    std::filesystem::create_directories(root / "StageData2");
    Resources::SetAssetRoot(root.string());
    LevelManager manager;
    EXPECT_EQ(manager.GetLevelData(3), nullptr);
    Resources::OverrideText("StageData2/Standard_2", R"({"PushablesData":[{"Position":[1,1,1]}]})");
    auto first = manager.GetLevelData(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.GetLevelData(3), first); // shared while the text is the same
    // The level number is unchanged and only the text differs, so a cache keyed on the level alone
    // would still return the one pushable from before.
    Resources::OverrideText("StageData2/Standard_2", R"({"PushablesData":[]})");
    EXPECT_TRUE(manager.GetLevelData(3)->PushablesData.empty());
    // Overrides and the asset root outlive this test's manager, so both are reset here before the
    // folder is removed.
    Resources::ClearOverrides();
    Resources::SetAssetRoot("");
    std::filesystem::remove_all(root);
}

} // namespace
