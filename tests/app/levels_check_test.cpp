// The shipped level set as a test: every layout parses, is solvable and robust to event order, the
// teaching levels have their hints, difficulty never falls, the level table fits, and each
// solution wins in the real game at 30, 60 and 144 frames per second.

#include "app/sim/GameReplay.h"
#include "tools/levels/LevelSet.h"

#include <gtest/gtest.h>

namespace bp::tools {
namespace {

TEST(ShippedLevels, PassTheLevelsCheck) {
    SetGameReplayHook(app::RealGameReplay());
    std::string log;
    bool ok = CheckLevelSet(DefaultAssetDir(), log);
    SetGameReplayHook({});
    EXPECT_TRUE(ok) << log;
}

} // namespace
} // namespace bp::tools
