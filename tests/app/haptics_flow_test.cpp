// Haptics in the real first scene: a won level's pulses reach the platform only with the
// vibration switch on, and the switch is the player's stored one.
#include "SimFixture.h"
#include "engine/platform/Device.h"

namespace bp::testing {
namespace {

// One press wins: the block is pushed into the hole next to it.
const json kWin = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}});

class HapticsFlowTest : public SimTest {};

TEST_F(HapticsFlowTest, AWonLevelVibratesOnlyWithTheSwitchOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        Run(std::string("store-int VibratorEnable ") + (on ? "1" : "0") + "\nrestart\nframes 1\nlevel 5");
        Load(kWin);
        Run("tap 0 3\nidle");
        json d = Dump();
        ASSERT_EQ(d["result"], "success");
        EXPECT_GE(d["haptics"]["light"], 2); // the button went down and up, the block dropped in
        EXPECT_EQ(d["haptics"]["medium"], 1);
        if (on) {
            EXPECT_GE(d["haptics"]["platform"], 1);
            EXPECT_EQ(engine::Device::LastVibration(), (std::vector<int64_t>{15, 30}));
        } else {
            EXPECT_EQ(d["haptics"]["platform"], 0);
        }
    }
}

} // namespace
} // namespace bp::testing
