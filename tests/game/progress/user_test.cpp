// The player record: what the first launch stores, what later launches read back, the order in
// which the keys are initialised, and the level number's floor.

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/User.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace bp {
namespace {

using StoredValue = std::variant<int32_t, std::string>;
using StoreContents = std::map<std::string, StoredValue>;

// Keeps its entries in memory and remembers the order of the writes.
class RecordingStore final : public engine::SettingsStore {
public:
    // Holds the key of each Set call in order, repeats included, even when the value does not
    // change. Writes a test makes itself are listed too; deletions are not.
    std::vector<std::string> Writes;

    bool HasKey(std::string_view key) const override { return m_inner->HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t d) const override { return m_inner->GetInt(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return m_inner->GetString(key, d);
    }
    void SetInt(std::string_view key, int32_t value) override {
        Writes.emplace_back(key);
        m_inner->SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Writes.emplace_back(key);
        m_inner->SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { m_inner->DeleteKey(key); }
    void DeleteAll() override { m_inner->DeleteAll(); }
    std::vector<Entry> Entries() const override { return m_inner->Entries(); }

    // Gathers the entries into a map, so comparisons of the contents do not depend on the order of
    // Entries(); order is checked through Writes alone.
    StoreContents Contents() const {
        StoreContents contents;
        for (const Entry& entry : Entries())
            contents[entry.Key] = entry.Value;
        return contents;
    }

private:
    // The real memory store does the work, so fallbacks and missing keys behave as they do without
    // the recorder.
    std::unique_ptr<engine::SettingsStore> m_inner = engine::MakeMemorySettingsStore();
};

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings gets the address of the fixture's store, so this must come before a test builds
        // a User, and TearDown must undo it before the store is destroyed. The log echo is
        // switched off and on around each test in the same way.
        engine::Settings::Use(&store);
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Settings::Use(nullptr);
        engine::Log::SetEcho(true);
    }

    RecordingStore store;
};

// The exact contents after a first launch, so a key added to or dropped from the record must
// change here as well. Flags are stored as the integers 0 and 1, and the field Name is kept under
// the key UserName.
const StoreContents kFirstLaunch = {
    {"Keys", 0},
    {"Coins", 0},
    {"Points", 0},
    {"SkinRewardToPlayed", -1},
    {"ChestSkinPassed", 100},
    {"UserName", std::string()},
    {"PlayCount", 0},
    {"NoAds", 0},
    {"IsNeedTutorials", 1},
    {"VibratorEnable", 1},
    {"SoundEnable", 0},
    {"Score", 0},
    {"BestScore", 0},
    {"LastSkinRewardLevel", 0},
    {"LevelNum", 1},
};

TEST_F(UserTest, FirstLaunchStoresEveryKeyWithItsDefaultInInitOrder) {
    // Constructing the record is enough to fill the store; no separate Init call is needed.
    User user;
    EXPECT_EQ(store.Contents(), kFirstLaunch);
    // The whole list is compared, so this fixes the order and also that each key is written
    // exactly once.
    EXPECT_EQ(store.Writes, (std::vector<std::string>{
                                "Keys", "Coins", "Points", "SkinRewardToPlayed", "ChestSkinPassed",
                                "UserName", "PlayCount", "NoAds", "LastSkinRewardLevel", "Score", "BestScore",
                                "IsNeedTutorials", "VibratorEnable", "SoundEnable", "LevelNum"}));
    EXPECT_EQ(user.SkinRewardToPlayed.Value(), -1);
    EXPECT_TRUE(user.IsNeedTutorials.Value());
    EXPECT_FALSE(user.SoundEnable.Value());
    EXPECT_EQ(user.LevelNum(), 1);
    // This counter has no key in the expected contents: it lives in memory and starts at 0.
    EXPECT_EQ(user.CurrentPlayCount, 0);
}

TEST_F(UserTest, LaterLaunchReadsStoredValuesAndASecondInitKeepsThem) {
    store.SetInt("Coins", 350);
    store.SetInt("BestScore", 12);
    store.SetString("UserName", "Ada");
    // Any flag value other than 0 and 1 is a useful probe: 2 must read as true and be stored again
    // as 1.
    store.SetInt("SoundEnable", 2);
    store.SetInt("VibratorEnable", 0);
    store.SetInt("LevelNum", 37);

    User user;
    user.CurrentPlayCount = 4;
    // The snapshot is taken after construction because that step already changes the store:
    // SoundEnable goes from 2 to 1 and missing keys receive their defaults. What is checked is
    // that a second Init changes nothing more, the in-memory play count of 4 included.
    const StoreContents afterFirst = store.Contents();
    user.Init();

    EXPECT_EQ(store.Contents(), afterFirst);
    EXPECT_EQ(user.Coins.Value(), 350);
    EXPECT_EQ(user.BestScore.Value(), 12);
    EXPECT_EQ(user.Name.Value(), "Ada");
    EXPECT_TRUE(user.SoundEnable.Value());
    EXPECT_EQ(store.GetInt("SoundEnable", -9), 1);
    EXPECT_FALSE(user.VibratorEnable.Value());
    EXPECT_EQ(user.LevelNum(), 37);
    EXPECT_EQ(user.ChestSkinPassed.Value(), 100);
    EXPECT_EQ(user.CurrentPlayCount, 4);
}

TEST_F(UserTest, LevelNumChangeIsWrittenAtOnce) {
    User user;
    // A first launch starts at level 1, so this sets 2, and the store must hold it with no
    // separate save call.
    user.SetLevelNum(user.LevelNum() + 1);
    EXPECT_EQ(user.LevelNum(), 2);
    EXPECT_EQ(store.GetInt("LevelNum", 0), 2);
}

TEST_F(UserTest, StoredLevelBelowOneStartsFromLevelOne) {
    struct Case {
        int32_t Stored;
        int32_t Expected;
    };
    // Everything below 1 becomes 1, down to the smallest integer. There is no ceiling, so
    // INT32_MAX stays as it is.
    for (const Case& c :
         {Case{0, 1}, Case{-4, 1}, Case{INT32_MIN, 1}, Case{1, 1}, Case{2, 2}, Case{INT32_MAX, INT32_MAX}}) {
        // All cases share one store and each run writes the corrected level back, so the key has
        // to be set again every time.
        store.SetInt("LevelNum", c.Stored);
        store.SetInt("Coins", 77);
        // The capture must exist before the User, since the warning is logged during construction.
        engine::LogCapture log;
        User user;
        EXPECT_EQ(user.LevelNum(), c.Expected) << c.Stored;
        EXPECT_EQ(store.GetInt("LevelNum", 0), c.Expected) << c.Stored;
        // Correcting the level must leave the rest of the player's progress alone.
        EXPECT_EQ(user.Coins.Value(), 77) << c.Stored;
        // The warning has to appear exactly when the level was raised: present for 0 and -4,
        // absent for 1 and 2.
        EXPECT_EQ(log.Contains("LevelNum", engine::LogLevel::Warning), c.Stored < 1) << c.Stored;
    }
}

// One rule and one message for a stored number of the wrong form, whether a text or out of range.
TEST_F(UserTest, AStoredValueOfTheWrongFormIsToldOnceAndReplaced) {
    struct Case {
        const char* key;
        std::function<void(engine::SettingsStore&)> store;
        const char* warning;
    } cases[] = {
        {"LevelNum", [](auto& s) { s.SetString("LevelNum", "7"); },
         "settings: LevelNum holds the text \"7\", not a whole number from 1; using 1"},
        {"LevelNum", [](auto& s) { s.SetInt("LevelNum", -5); },
         "settings: LevelNum holds -5, not a whole number from 1; using 1"},
        {"Coins", [](auto& s) { s.SetString("Coins", "lots"); },
         "settings: Coins holds the text \"lots\", not a whole number; using 0"},
        {"SoundEnable", [](auto& s) { s.SetString("SoundEnable", "on"); },
         "settings: SoundEnable holds the text \"on\", not a whole number; using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        store.DeleteAll();
        c.store(store);
        engine::LogCapture log;
        User user;
        EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning));
        size_t warnings = 0;
        for (const engine::LogLine& line : log.Lines())
            warnings += line.Level == engine::LogLevel::Warning;
        EXPECT_EQ(warnings, 1u);
        EXPECT_EQ(user.LevelNum(), 1);
        EXPECT_EQ(user.Coins.Value(), 0);
        EXPECT_FALSE(user.SoundEnable.Value());
    }
}

} // namespace
} // namespace bp
