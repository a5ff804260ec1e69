// The skin catalogue: what a first launch stores, unlocks kept across launches, repeats in the
// unlock list, the floor on the skin in use, and the random picks among locked skins.

#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/SkinManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

namespace bp {
namespace {

// Four rows; the third is unlocked by the table itself.
constexpr const char* kTable = R"([
  {"SkinId": 1, "Prefab": "Car1", "Icon": "Car1"},
  {"SkinId": 2, "Prefab": "Car2", "Icon": "Car2"},
  {"SkinId": 3, "Prefab": "Car3", "Icon": "Car3", "IsUnlock": true},
  {"SkinId": 4, "Prefab": "Car4", "Icon": "Car4", "Invaild": true, "Path": "x"}
])";

struct SkinManagerTest : ::testing::Test {
    // The fixture owns the store and lends Settings a plain pointer. Each test gets a new store,
    // while several managers within one test share it, as successive launches would.
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();

    void SetUp() override {
        engine::Settings::Use(store.get());
        engine::Resources::OverrideText(SkinManager::TablePath, kTable);
    }
    void TearDown() override {
        engine::Resources::ClearOverrides();
        // TearDown runs before the fixture's members are destroyed, so Settings lets go of the
        // store while it still exists.
        engine::Settings::Use(nullptr);
    }
    // Returns the flags in row order, so one comparison shows both the rows that should be
    // unlocked and those that should not.
    std::vector<bool> Unlocked(const SkinManager& skins) const {
        std::vector<bool> out;
        for (const auto& row : skins.SkinList)
            out.push_back(row->IsUnlock);
        return out;
    }
};

TEST_F(SkinManagerTest, AFirstLaunchOwnsTheStarterAndWhatTheTableUnlocksAndStoresTheDefaults) {
    SkinManager skins;
    skins.Init();
    ASSERT_EQ(skins.SkinList.size(), 4u);
    EXPECT_EQ(Unlocked(skins), (std::vector<bool>{true, false, true, false}));
    // The fallbacks "absent" and -1 differ from the expected values, so these checks fail if Init
    // left a key unwritten instead of storing its default.
    EXPECT_EQ(store->GetString("UnlockedSkin", "absent"), "");
    EXPECT_EQ(store->GetInt("CurrentSkinId", -1), 1);
    EXPECT_EQ(store->GetInt("CurrentParking", -1), 0);
    EXPECT_EQ(skins.GetCurrSkinInfo(), skins.SkinList[0].get());
    // An id with no row gives null, so callers must check before using the result.
    EXPECT_EQ(skins.GetSkinInfo(9), nullptr);
    EXPECT_TRUE(skins.SkinList[3]->Invaild);
    EXPECT_EQ(skins.SkinList[3]->Path, "x");
}

TEST_F(SkinManagerTest, StoredStateIsReadBackWithTheSkinInUseAtLeastOne) {
    // Stored skins 0 and -7 are both raised to 1. In the last case the list splits at the bars,
    // and the empty piece and x leave a single 0 between 2 and 4; no row has id 0, so it unlocks
    // nothing. Rows 1 and 3 stay unlocked in every case, whatever the stored list says.
    struct Case {
        int storedSkin;
        const char* storedUnlocks;
        int skinInUse;
        std::vector<bool> unlocked;
        const char* unlocksAfter;
    } cases[] = {
        {0, "", 1, {true, false, true, false}, ""},
        {-7, "2", 1, {true, true, true, false}, "2"},
        {4, "4|99", 4, {true, false, true, true}, "4|99"}, // 99 names no row: kept, unlocks nothing
        {2, "2||x|4", 2, {true, true, true, true}, "2|0|4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedUnlocks);
        store->SetInt("CurrentSkinId", c.storedSkin);
        store->SetString("UnlockedSkin", c.storedUnlocks);
        SkinManager skins;
        skins.Init();
        EXPECT_EQ(skins.CurrentSkinId.Value(), c.skinInUse);
        // The raised value is written back to the store, not just held in memory.
        EXPECT_EQ(store->GetInt("CurrentSkinId", -1), c.skinInUse);
        EXPECT_EQ(Unlocked(skins), c.unlocked);
        EXPECT_EQ(store->GetString("UnlockedSkin", "absent"), c.unlocksAfter);
    }
}

TEST_F(SkinManagerTest, UnlockingRecordsEveryUnlockButLeavesTheSkinInUse) {
    SkinManager skins;
    skins.Init();
    // Each call appends its id without looking for a repeat or a matching row, so 4, 4 and 42 are
    // stored as "4|4|42". Only row 4 changes its flag.
    skins.UnlockSkin(4);
    skins.UnlockSkin(4);
    skins.UnlockSkin(42);
    EXPECT_EQ(store->GetString("UnlockedSkin", ""), "4|4|42");
    EXPECT_EQ(Unlocked(skins), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(skins.CurrentSkinId.Value(), 1);

    // A second manager on the same store shows that the repeated 4 and the unknown 42 do no harm
    // when the list is read back.
    SkinManager again; // the next launch
    again.Init();
    EXPECT_EQ(Unlocked(again), (std::vector<bool>{true, false, true, true}));
}

TEST_F(SkinManagerTest, RandomPicksComeOnlyFromLockedRows) {
    SkinManager skins;
    skins.Init();
    std::set<int> picked;
    // Both pickers draw 200 times into one set. Equality with {2, 4} then proves two things:
    // unlocked rows 1 and 3 never come up, and neither locked row is left out. With even odds,
    // missing one of them in this many draws is practically impossible.
    for (int i = 0; i < 200; ++i) {
        picked.insert(skins.GetRandVideoRewardSkin()->SkinId);
        picked.insert(skins.GetRandChestRewardSkin()->SkinId);
    }
    EXPECT_EQ(picked, (std::set<int>{2, 4}));

    // With 2 unlocked, 4 is the only locked row left, so the random pick has a single possible
    // answer.
    skins.UnlockSkin(2);
    EXPECT_TRUE(skins.HasVideoRewardSkin());
    EXPECT_EQ(skins.GetRandVideoRewardSkin()->SkinId, 4);
    EXPECT_EQ(skins.GetRandChestRewardSkin()->SkinId, 4);

    skins.UnlockSkin(4);
    EXPECT_FALSE(skins.HasVideoRewardSkin());
    EXPECT_FALSE(skins.HasChestRewardSkin());
    // With nothing left to pick the result is null, which is why the Has checks exist for callers
    // to ask first.
    EXPECT_EQ(skins.GetRandVideoRewardSkin(), nullptr);
}

TEST(ShippedSkinTable, HasTwoFullShopPagesWithTheStarterFirstAndDistinctIds) {
    // Overrides are cleared first so that the table is loaded from the assets and not from a short
    // test table. The size check is an ASSERT because the next line reads rows[0].
    engine::Resources::ClearOverrides();
    auto rows = SkinManager::ParseTable(engine::LoadJson(SkinManager::TablePath), SkinManager::TablePath);
    ASSERT_GE(rows.size(), 18u);
    EXPECT_EQ(rows[0]->SkinId, 1);
    std::set<int> ids;
    for (const auto& row : rows) {
        // insert reports false in second when the id is already in the set, which catches a repeat
        // at the row that causes it.
        EXPECT_TRUE(ids.insert(row->SkinId).second) << "skin id " << row->SkinId << " twice";
        EXPECT_FALSE(row->Prefab.empty());
        EXPECT_FALSE(row->Icon.empty());
    }
}

} // namespace
} // namespace bp
