// The Game locator: one object per service, built on first access from what the store holds.

#include "engine/store/SettingsStore.h"
#include "framework/core/Singleton.h"
#include "game/progress/Game.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace bp {
namespace {

// Addresses are compared, not values: a copy of the service would hold equal data but miss later
// changes. The locator and Singleton must lead to the same object.
TEST(GameTest, AnswersOneObjectPerService) {
    bp::User& user = Game::User();
    EXPECT_EQ(&Game::User(), &user);
    EXPECT_EQ(Singleton<bp::User>::Instance().get(), &user);

    bp::EventManager& bus = Game::EventManager();
    EXPECT_EQ(&Game::EventManager(), &bus);
    EXPECT_EQ(Singleton<bp::EventManager>::Instance().get(), &bus);
    // After repeated access there is still exactly one handler under this name, so asking for the
    // bus again adds no second subscription.
    EXPECT_EQ(bus.HandlersOf("EventName.Test").size(), 1u);
}

TEST(GameTest, AllModulesAreInitedOnlyWhenBothFlagsAre) {
    // The flags are static and shared by the whole process, so their values are saved here and put
    // back after the four combinations.
    const bool analysis = Game::IsAnalysisInited;
    const bool ads = Game::IsAdsInited;
    for (bool a : {false, true}) {
        for (bool b : {false, true}) {
            Game::IsAnalysisInited = a;
            Game::IsAdsInited = b;
            EXPECT_EQ(Game::IsAllModuleInited(), a && b) << a << b;
        }
    }
    Game::IsAnalysisInited = analysis;
    Game::IsAdsInited = ads;
}

#if GTEST_HAS_DEATH_TEST
// Run in a fresh process, so this is surely the first access whatever ran before.
TEST(GameDeathTest, FirstAccessBuildsTheRecordFromTheStore) {
    // The default style forks the running process, and the child would inherit a User that an
    // earlier test had already built. This style starts the test binary again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The store has to be in use before the first Game::User() call, because the record is read
    // while it is built. Checks made in the child do not reach the parent, so the result travels
    // as the exit code. ChestSkinPassed is not set beforehand, which shows that its default of 100
    // is both read and stored.
    EXPECT_EXIT(
        {
            auto store = engine::MakeMemorySettingsStore();
            store->SetInt("Coins", 42);
            store->SetInt("LevelNum", 9);
            engine::Settings::Use(store.get());
            const bp::User& user = Game::User();
            const bool loaded = user.Coins.Value() == 42 && user.LevelNum() == 9 &&
                                user.ChestSkinPassed.Value() == 100 &&
                                store->GetInt("ChestSkinPassed") == 100;
            std::exit(loaded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

} // namespace
} // namespace bp
