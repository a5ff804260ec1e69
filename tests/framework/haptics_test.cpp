// Haptics: the facade's vibration switch, the bridge's cool-down in scaled game time, and the
// pattern handed to the platform.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "framework/attributes/BoolAttrValue.h"
#include "framework/haptics/Vibrator.h"
#include "framework/haptics/VibratorAndroid.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using bp::Vibrator;
using bp::VibratorAndroid;
using engine::Device;
using Pattern = std::vector<int64_t>;

// Follows a pulse from the static Vibrator calls through the VibratorAndroid component, which
// holds the cool-down, to the Device backends, which here append each pattern to played. The
// switch comes before the cool-down, so a refused call leaves the bridge ready. Cool-down time
// passes only as the world advances, so the tests advance it between pulses that should both get
// through.
const Pattern kLight{15, 30};
// The plain backend passes no pattern, so an empty one marks its calls in played.
const Pattern kDefault{}; // the device's default vibration

struct HapticsTest : ::testing::Test {
    engine::World world;
    bp::BoolAttrValue enabled{"VibratorEnable", true};
    VibratorAndroid* bridge = nullptr;
    std::vector<Pattern> played;

    void SetUp() override {
        enabled.Init();
        // Vibrator keeps this pointer and reads the value through it later, so TearDown has to
        // clear it before the fixture goes away.
        Vibrator::SetSwitch(&enabled);
        Device::ResetVibrations();
        Device::SetVibrationPatternBackend([this](const Pattern& p) { played.push_back(p); });
        Device::SetVibrationBackend([this] { played.push_back(kDefault); });
        bridge = world.GetScene().CreateObject("Vibrator")->AddComponent<VibratorAndroid>();
        world.Frame();
    }
    void TearDown() override {
        Vibrator::ClearSwitch(&enabled);
        // Both backends captured the fixture, so they are replaced with empty functions. The time
        // scale is global too and is put back to 1 for the next test.
        Device::SetVibrationBackend({});
        Device::SetVibrationPatternBackend({});
        engine::Time::SetTimeScale(1);
    }
};

struct Op {
    const char* Name;
    std::function<void()> Call;
};
// All three produce the same 15, 30 pattern, the medium call included.
const Op kLightOps[] = {{"ImpactLight", Vibrator::ImpactLight},
                        {"VibratorLight", Vibrator::VibratorLight},
                        {"VibratorMedium", Vibrator::VibratorMedium}};

TEST_F(HapticsTest, TheSwitchIsReadOnEveryCallAndWhenOffNoCoolDownStarts) {
    for (const Op& op : kLightOps) {
        SCOPED_TRACE(op.Name);
        played.clear();
        enabled.SetValue(false);
        op.Call();
        EXPECT_TRUE(played.empty());
        EXPECT_TRUE(bridge->IsReady()) << "a pulse refused by the switch must not start the cool-down";

        enabled.SetValue(true); // read at the next call, not cached
        op.Call();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], kLight);
        EXPECT_FALSE(bridge->IsReady());
        // Also leaves the bridge ready for the next entry, whose first check expects no cool-down.
        world.Advance(0.2);
        EXPECT_TRUE(bridge->IsReady());
    }
}

TEST_F(HapticsTest, PulsesInsideTheCoolDownAreDroppedNotQueued) {
    struct Case {
        double Gap;
        // Gaps of 0.05 and 0.1 lose the second pulse, while 0.2 and 0.5 let it through, so the
        // cool-down ends after 0.1 and by 0.2.
        size_t Vibrations;
    } cases[] = {{0.05, 1}, {0.1, 1}, {0.2, 2}, {0.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Gap);
        world.Advance(0.5); // any earlier cool-down is over
        played.clear();
        Vibrator::ImpactLight();
        world.Advance(c.Gap);
        Vibrator::ImpactLight();
        world.Advance(1.0); // a dropped pulse does not come later
        EXPECT_EQ(played.size(), c.Vibrations);
    }
}

TEST_F(HapticsTest, TheCoolDownRunsInScaledTimeAndStandsStillWhileTimeIsStopped) {
    Vibrator::ImpactLight();
    engine::Time::SetTimeScale(0);
    // Two seconds at scale 0 add no game time, so the next pulse is still dropped; 0.2 at scale 1
    // then suffices.
    world.Advance(2.0);
    Vibrator::VibratorMedium();
    EXPECT_EQ(played.size(), 1u);
    EXPECT_FALSE(bridge->IsReady());

    engine::Time::SetTimeScale(1);
    world.Advance(0.2);
    Vibrator::VibratorMedium();
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(HapticsTest, EachFacadeCallReachesThePlatformAsItsPatternOrNotAtAll) {
    struct Case {
        const char* Name;
        std::function<void()> Call;
        bool Reaches;
        Pattern Played;
    } cases[] = {
        {"ImpactLight", Vibrator::ImpactLight, true, kLight},
        {"VibratorLight", Vibrator::VibratorLight, true, kLight},
        {"VibratorMedium", Vibrator::VibratorMedium, true, kLight},
        {"VibratorHeavy", Vibrator::VibratorHeavy, false, {}},
        {"VibrateDefault", Vibrator::VibrateDefault, false, {}},
        {"Vibrate", Vibrator::Vibrate, true, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        world.Advance(0.5);
        played.clear();
        c.Call();
        ASSERT_EQ(played.size(), c.Reaches ? 1u : 0u);
        // An empty pattern also means the default vibration, so Reaches, not the pattern, tells a
        // silent call apart.
        if (c.Reaches) {
            EXPECT_EQ(played[0], c.Played);
        }

        // Lets the cool-down run out first, so only the switch can explain the silence. played is
        // not cleared, hence the count from the first call must stay unchanged.
        world.Advance(0.5);
        enabled.SetValue(false);
        c.Call();
        EXPECT_EQ(played.size(), c.Reaches ? 1u : 0u) << "with vibration off nothing reaches the platform";
        enabled.SetValue(true);
    }
}

TEST_F(HapticsTest, WithoutAPlatformVibratorAPulseIsCountedAndStillCoolsDown) {
    Device::SetVibrationPatternBackend({});
    Vibrator::ImpactLight();
    Vibrator::ImpactLight();
    // The second call falls inside the cool-down started by the first, so the device counts one
    // pulse while the facade counts two requests.
    EXPECT_EQ(Device::VibrationCount(), 1);
    EXPECT_EQ(Device::LastVibration(), kLight);
    EXPECT_EQ(Vibrator::LightCount(), 2); // both were asked of the facade
    EXPECT_FALSE(bridge->IsReady());
}

TEST_F(HapticsTest, ALaterBridgeDestroysItselfAndTheFirstSurvivesSceneLoads) {
    // Held in a Ref because the component is destroyed during the next frame and is still asked
    // about afterwards.
    engine::Ref<VibratorAndroid> second =
        world.GetScene().CreateObject("Vibrator2")->AddComponent<VibratorAndroid>();
    world.Frame();
    EXPECT_FALSE(engine::IsAlive(second));
    EXPECT_EQ(VibratorAndroid::Instance(), bridge);
    EXPECT_TRUE(bridge->GetGameObject()->SurvivesSceneLoads());
}

} // namespace
