// Stored attributes: what reaches the settings store, when subscribers hear of it, and how a
// damaged list text reads back.

#include "engine/store/SettingsStore.h"
#include "framework/attributes/BoolAttrValue.h"
#include "framework/attributes/IntAttrValue.h"
#include "framework/attributes/IntListAttrValue.h"
#include "framework/attributes/StringAttrValue.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bp {
namespace {

class StoredAttributeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Settings::Use(store.get()); }
    // Settings holds a plain pointer to a store the fixture owns. It is cleared here because the
    // store is freed when the fixture is destroyed.
    void TearDown() override { engine::Settings::Use(nullptr); }

    // A new store for each test, so keys reused between tests start absent.
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
};

// Remembers what it heard, tagged with its own name so call order across recorders shows.
struct Recorder {
    explicit Recorder(std::string tag = {}, std::vector<std::string>* log = nullptr)
        : Tag(std::move(tag)), Log(log) {}

    std::string Tag;
    std::vector<std::string>* Log;
    std::vector<int32_t> Ints;
    std::vector<bool> Bools;
    std::vector<std::string> Texts;
    // Addresses, not copies, so a test can check that subscribers are given the attribute's own
    // list. They are valid only while that attribute lives.
    std::vector<const std::vector<int32_t>*> Lists;

    void OnInt(int32_t v) {
        Ints.push_back(v);
        if (Log) Log->push_back(Tag);
    }
    void OnBool(bool v) { Bools.push_back(v); }
    void OnText(const std::string& v) { Texts.push_back(v); }
    void OnList(std::vector<int32_t>& list) { Lists.push_back(&list); }
};

// Neither the default 7 nor the stored 40 is taken up before Init; until then the value is plain
// zero, false or empty.
TEST_F(StoredAttributeTest, ConstructorTouchesNeitherStoreNorValue) {
    store->SetInt("Coins", 40);
    IntAttrValue coins("Coins", 7);
    BoolAttrValue sound("SoundEnable", true);
    IntListAttrValue skins("UnlockedSkin", "1|2");
    EXPECT_EQ(coins.Value(), 0);
    EXPECT_FALSE(sound.Value());
    EXPECT_TRUE(skins.Value().empty());
    EXPECT_EQ(store->GetInt("Coins"), 40);
    EXPECT_FALSE(store->HasKey("SoundEnable"));
    EXPECT_FALSE(store->HasKey("UnlockedSkin"));
}

TEST_F(StoredAttributeTest, InitPersistsDefaultOrKeepsStoredValueAndNotifies) {
    store->SetInt("Stored", -3);
    IntAttrValue absent("Absent", 100);
    IntAttrValue stored("Stored", 100);
    StringAttrValue name("UserName", "anon");
    Recorder r;
    // Subscribing has to come before Init to hear it. Init notifies with the value it settled on:
    // the default 100 for the absent key, the stored -3 for the other.
    absent.onChanged.Subscribe<&Recorder::OnInt>(&r);
    stored.onChanged.Subscribe<&Recorder::OnInt>(&r);
    name.onChanged.Subscribe<&Recorder::OnText>(&r);

    absent.Init();
    stored.Init();
    name.Init();

    EXPECT_EQ(absent.Value(), 100);
    EXPECT_EQ(store->GetInt("Absent"), 100);
    EXPECT_EQ(stored.Value(), -3);
    EXPECT_EQ(store->GetInt("Stored"), -3);
    EXPECT_EQ(name.Value(), "anon");
    EXPECT_EQ(store->GetString("UserName"), "anon");
    EXPECT_EQ(r.Ints, (std::vector<int32_t>{100, -3}));
    EXPECT_EQ(r.Texts, (std::vector<std::string>{"anon"}));
}

TEST_F(StoredAttributeTest, DefaultChangedBeforeInitOnlyMattersWhileKeyIsAbsent) {
    BoolAttrValue first("AB_UseALevel", false);
    // Default is read when Init runs, not when the attribute is built, so it can be changed in
    // between. The second attribute finds the key already written as 1 and ignores its own
    // default.
    first.Default = true;
    first.Init();
    EXPECT_EQ(store->GetInt("AB_UseALevel"), 1);

    BoolAttrValue later("AB_UseALevel", false);
    later.Init();
    EXPECT_TRUE(later.Value());
}

// Booleans are stored as integers. Init writes the value back even when the key existed, so a
// stored 2 or -1 becomes 1.
TEST_F(StoredAttributeTest, BoolReadsAnyNonZeroAsTrueAndRewritesOneOrZero) {
    struct Case {
        int32_t Stored;
        bool Expected;
        int32_t Rewritten;
    };
    for (const Case& c : {Case{2, true, 1}, Case{-1, true, 1}, Case{1, true, 1}, Case{0, false, 0}}) {
        store->SetInt("VibratorEnable", c.Stored);
        BoolAttrValue vibrate("VibratorEnable", false);
        vibrate.Init();
        EXPECT_EQ(vibrate.Value(), c.Expected) << c.Stored;
        EXPECT_EQ(store->GetInt("VibratorEnable"), c.Rewritten) << c.Stored;
    }
    BoolAttrValue absent("IsNeedTutorials", true);
    absent.Init();
    EXPECT_EQ(store->GetInt("IsNeedTutorials"), 1);
    absent.SetValue(false);
    EXPECT_EQ(store->GetInt("IsNeedTutorials"), 0);
}

TEST_F(StoredAttributeTest, EveryWriteStoresAndNotifiesEvenWhenUnchanged) {
    IntAttrValue coins("Coins", 0);
    coins.Init();
    Recorder r;
    // Subscribed after Init, so the two 5s come from the two writes.
    coins.onChanged.Subscribe<&Recorder::OnInt>(&r);
    coins.SetValue(5);
    store->SetInt("Coins", 99); // shows whether the second, equal write reaches the store
    coins.SetValue(5);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_EQ(r.Ints, (std::vector<int32_t>{5, 5}));

    BoolAttrValue sound("SoundEnable", false);
    sound.Init();
    sound.onChanged.Subscribe<&Recorder::OnBool>(&r);
    sound.SetValue(false);
    sound.SetValue(false);
    EXPECT_EQ(r.Bools, (std::vector<bool>{false, false}));
}

TEST_F(StoredAttributeTest, SubscribeAppendsAndUnsubscribeRemovesTheLastEqualCallback) {
    std::vector<std::string> order;
    Recorder a("a", &order);
    Recorder b("b", &order);
    IntAttrValue coins("Coins", 0);
    coins.onChanged.Subscribe<&Recorder::OnInt>(&a);
    coins.onChanged.Subscribe<&Recorder::OnInt>(&b);
    coins.onChanged.Subscribe<&Recorder::OnInt>(&a);
    coins.SetValue(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));

    // Removing the last "a" leaves a, b; removing the first would have left b, a.
    coins.onChanged.Unsubscribe<&Recorder::OnInt>(&a);
    order.clear();
    coins.SetValue(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

    // Same object, other operation: not equal, nothing removed.
    coins.onChanged.Unsubscribe<&Recorder::OnBool>(&b);
    coins.onChanged.Unsubscribe<&Recorder::OnInt>(&a);
    coins.onChanged.Unsubscribe<&Recorder::OnInt>(&a); // none left: no effect
    order.clear();
    coins.SetValue(3);
    EXPECT_EQ(order, (std::vector<std::string>{"b"}));
}

TEST_F(StoredAttributeTest, RefreshNotifiesCurrentValueWithoutWriting) {
    IntAttrValue score("Score", 0);
    score.Init();
    score.SetValue(12);
    // Makes the store and the value in memory differ. Refresh later reports 12, so it does not
    // read the store again, and 70 stays, so it does not write either.
    store->SetInt("Score", 70);
    score.Refresh(); // no subscriber: nothing at all happens
    EXPECT_EQ(store->GetInt("Score"), 70);

    Recorder r;
    score.onChanged.Subscribe<&Recorder::OnInt>(&r);
    score.Refresh();
    EXPECT_EQ(r.Ints, (std::vector<int32_t>{12}));
    EXPECT_EQ(store->GetInt("Score"), 70);
}

// The store is written before subscribers are called, so a throwing subscriber cannot lose the new
// value. The exception is not swallowed but comes out of SetValue. Writing also works without a
// prior Init.
TEST_F(StoredAttributeTest, FailingCallbackReachesTheWriterAfterTheStoreWrite) {
    struct Thrower {
        void OnInt(int32_t) { throw std::runtime_error("subscriber failed"); }
    } thrower;
    IntAttrValue coins("Coins", 0);
    coins.onChanged.Subscribe<&Thrower::OnInt>(&thrower);
    EXPECT_THROW(coins.SetValue(8), std::runtime_error);
    EXPECT_EQ(store->GetInt("Coins"), 8);
}

TEST_F(StoredAttributeTest, ListTextDecodesTolerantlyAndIsRewrittenNormalised) {
    struct Case {
        const char* Stored;
        std::vector<int32_t> List;
        const char* Rewritten;
    };
    // Text is split at the bars. Pieces that are blank after trimming are dropped, and pieces that
    // are not a whole 32-bit integer count as 0: 2147483648 is one too large, and 1.5 is not cut
    // to 1. So 3||x| 7 gives 3, 0, 7, with nothing for the gap. A plus sign and leading zeros are
    // accepted and vanish on rewriting.
    const Case cases[] = {
        {"", {}, ""},
        {"7", {7}, "7"},
        {"1|1|2", {1, 1, 2}, "1|1|2"},
        {"|5|", {5}, "5"},
        {"a|4", {0, 4}, "0|4"},
        {"3||x| 7 ", {3, 0, 7}, "3|0|7"},
        {"-12|+3|007", {-12, 3, 7}, "-12|3|7"},
        {" \t|||", {}, ""},
        {"2147483647|-2147483648|2147483648|1.5|+-1|-",
         {2147483647, -2147483648, 0, 0, 0, 0},
         "2147483647|-2147483648|0|0|0|0"},
    };
    for (const Case& c : cases) {
        store->SetString("UnlockedSkin", c.Stored);
        // The default 9 must not show up in any case. The key exists, and a stored empty text
        // means an empty list, not a missing key.
        IntListAttrValue skins("UnlockedSkin", "9");
        Recorder r;
        skins.onChanged.Subscribe<&Recorder::OnList>(&r);
        skins.Init();
        EXPECT_EQ(skins.Value(), c.List) << '"' << c.Stored << '"';
        EXPECT_EQ(store->GetString("UnlockedSkin"), c.Rewritten) << '"' << c.Stored << '"';
        EXPECT_EQ(r.Lists.size(), 1u);
    }
}

TEST_F(StoredAttributeTest, ListDefaultIsUsedWhenKeyIsAbsent) {
    // The default text goes through the same decoding as stored text, so its stray space is gone
    // from what Init writes.
    IntListAttrValue skins("UnlockedSkin", "4| 2");
    skins.Init();
    EXPECT_EQ(skins.Value(), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(store->GetString("UnlockedSkin"), "4|2");
}

TEST_F(StoredAttributeTest, ListEditsSaveAndNotifyWithTheListItself) {
    IntListAttrValue skins("UnlockedSkin", "");
    skins.Init();
    Recorder r;
    skins.onChanged.Subscribe<&Recorder::OnList>(&r);

    skins.Add(5);
    skins.Add(3);
    skins.Add(5);
    EXPECT_EQ(store->GetString("UnlockedSkin"), "5|3|5");

    // Takes out the first 5 alone, leaving 3, 5; taking the last would leave 5, 3.
    skins.Remove(5);
    EXPECT_EQ(skins.Value(), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(store->GetString("UnlockedSkin"), "3|5");

    store->SetString("UnlockedSkin", "stale");
    skins.Remove(42); // absent: the key is still rewritten
    EXPECT_EQ(store->GetString("UnlockedSkin"), "3|5");

    // Value hands out a mutable reference, so the attribute sees this edit, but subscribers are
    // not told until Save.
    skins.Value().push_back(8); // a caller's own edit reaches the store on Save
    EXPECT_EQ(store->GetString("UnlockedSkin"), "3|5");
    skins.Save();
    EXPECT_EQ(store->GetString("UnlockedSkin"), "3|5|8");

    skins.Clear();
    EXPECT_EQ(store->GetString("UnlockedSkin"), "");
    // Three Adds, two Removes, Save and Clear make seven. The Remove of the absent 42 counts, the
    // direct push_back does not.
    ASSERT_EQ(r.Lists.size(), 7u);
    for (const std::vector<int32_t>* heard : r.Lists)
        EXPECT_EQ(heard, &skins.Value());
}

TEST_F(StoredAttributeTest, ReplacingTheListNotifiesButLeavesTheStoreUntilNextSave) {
    IntListAttrValue skins("UnlockedSkin", "1|2");
    skins.Init();
    Recorder r;
    skins.onChanged.Subscribe<&Recorder::OnList>(&r);

    // Unlike the integer and boolean attributes, SetValue here replaces the list in memory and
    // notifies without writing. A caller who needs it kept must call Save or make an edit that
    // saves, as Add does below with the whole list.
    skins.SetValue({6, 6});
    EXPECT_EQ(r.Lists.size(), 1u);
    EXPECT_EQ(skins.Value(), (std::vector<int32_t>{6, 6}));
    EXPECT_EQ(store->GetString("UnlockedSkin"), "1|2");

    skins.Add(1);
    EXPECT_EQ(store->GetString("UnlockedSkin"), "6|6|1");
}

TEST_F(StoredAttributeTest, AddingIsHeldAtTheLimitsOfTheStoredInteger) {
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    struct Case {
        int64_t amount;
        int32_t start;
        int32_t after;
    } cases[] = {
        {100, 900, 1000},        {1, kMax, kMax},         {10, kMax - 3, kMax}, {-1, kMin, kMin},
        {INT64_MAX, 5, kMax},    {INT64_MIN, -5, kMin},   {-1, kMax, kMax - 1}, {5LL * kMax, 0, kMax},
        {INT64_MAX, kMin, kMax}, {INT64_MIN, kMax, kMin},
    };
    for (const Case& c : cases) {
        IntAttrValue count("Page1BuyCount", 0);
        count.SetValue(c.start);
        count.Add(c.amount);
        EXPECT_EQ(count.Value(), c.after) << c.start << " + " << c.amount;
        EXPECT_EQ(store->GetInt("Page1BuyCount"), c.after);
    }
}

} // namespace
} // namespace bp
