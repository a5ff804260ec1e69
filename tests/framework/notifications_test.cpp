// The reminder scheduler on the notification stand-in: the noon rule on the wall clock, one
// pending reminder per start, its channel and texts, and the report of an app opened by a tap.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/notifications/MobileNotifications.h"
#include "sdk/notifications/LocalNotifications.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using bp::MobileNotifications;
using engine::Clock;
using engine::DateTime;
using sdk::LocalNotifications;

// Simulates app starts by creating a world with a MobileNotifications component and running one
// frame, then reads the result from LocalNotifications. The clock and the notification store are
// static and outlive each world, which lets a reminder carry over from one start to the next. Set
// the clock, the random seed and any tap before Start, because the component acts on them in that
// first frame.
struct NotificationsTest : ::testing::Test {
    int reported = 0;

    void SetUp() override { LocalNotifications::Reset(); }
    void TearDown() override {
        // A fixed clock would otherwise stay in force for the tests that follow.
        Clock::UseSystem();
        LocalNotifications::Reset();
    }

    // One app start on a fresh world: the scheduler's first frame.
    void Start(engine::World& world, const char* name = "Notifications") {
        auto* n = world.GetScene().CreateObject(name)->AddComponent<MobileNotifications>();
        // Set before the frame runs, since the report is made during it.
        n->OnOpenedFromNotification = [this] { ++reported; };
        world.Frame();
    }
};

// The reminder fires at the first noon no less than 24 hours away. From 9:30 on the 10th, a day
// ahead is 9:30 on the 11th, so noon on the 11th qualifies. A millisecond past noon on the 10th,
// that noon falls just short and the 12th is taken.
TEST_F(NotificationsTest, EachStartSchedulesOneReminderForTheNextNoonAtLeastADayAhead) {
    struct Case {
        DateTime Now, Fire;
    } cases[] = {
        {{2026, 3, 10, 9, 30, 0}, {2026, 3, 11, 12, 0, 0}},
        {{2026, 3, 10, 0, 0, 0}, {2026, 3, 11, 12, 0, 0}}, // midnight starts the day
        {{2026, 3, 10, 11, 59, 59.999}, {2026, 3, 11, 12, 0, 0}},
        {{2026, 3, 10, 12, 0, 0}, {2026, 3, 11, 12, 0, 0}}, // exactly one day ahead
        {{2026, 3, 10, 12, 0, 0.001}, {2026, 3, 12, 12, 0, 0}},
        {{2026, 3, 10, 12, 0, 1}, {2026, 3, 12, 12, 0, 0}},
        {{2026, 3, 10, 23, 59, 0}, {2026, 3, 12, 12, 0, 0}},
        {{2026, 3, 10, 23, 59, 59.999}, {2026, 3, 12, 12, 0, 0}}, // just before midnight
        {{2026, 1, 31, 15, 0, 0}, {2026, 2, 2, 12, 0, 0}},        // over the month's end
        {{2026, 12, 31, 13, 0, 0}, {2027, 1, 2, 12, 0, 0}},       // over the year's end
        {{2027, 2, 28, 18, 0, 0}, {2027, 3, 2, 12, 0, 0}},
        {{2028, 2, 28, 18, 0, 0}, {2028, 3, 1, 12, 0, 0}}, // a leap year's February
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Now.ToString());
        Clock::SetFixed(c.Now);
        engine::World world;
        Start(world);
        auto scheduled = LocalNotifications::Scheduled();
        // The store is not reset between cases, so a count of one also shows that the previous
        // case's reminder was replaced.
        ASSERT_EQ(scheduled.size(), 1u);
        EXPECT_EQ(scheduled[0].Content.FireTime.ToString(), c.Fire.ToString());
        EXPECT_EQ(scheduled[0].ChannelId, "channel_id");
        EXPECT_EQ(scheduled[0].Content.LargeIcon, "icon_0");
        EXPECT_EQ(scheduled[0].Content.RepeatIntervalSeconds, 0);
    }
}

TEST_F(NotificationsTest, AStartRegistersTheDefaultChannelAndReplacesTheEarlierReminder) {
    Clock::SetFixed({2026, 3, 10, 20, 0, 0});
    for (int start = 0; start < 2; ++start) {
        // Destroyed at the end of each pass, so the second pass is a separate start that finds the
        // first one's reminder still pending.
        engine::World world;
        Start(world);
        Clock::Advance(60);
    }
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    const sdk::NotificationChannel* channel = LocalNotifications::Channel("channel_id");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name, "Default Channel");
    EXPECT_EQ(channel->Description, "Generic notifications");
    EXPECT_EQ(channel->Importance, sdk::NotificationImportance::High);
    // Pins the number itself, so reordering the enum fails here even if the name still matches.
    EXPECT_EQ(static_cast<int>(channel->Importance), 4);
    EXPECT_FALSE(channel->CanBypassDnd || channel->CanShowBadge || channel->EnableLights ||
                 channel->EnableVibration);
    EXPECT_TRUE(channel->VibrationPattern.empty());
}

TEST_F(NotificationsTest, TheTextsComeInTheirPairsAndEveryPairIsDrawn) {
    Clock::SetFixed({2026, 3, 10, 9, 0, 0});
    std::set<std::string> titles;
    for (int seed = 0; seed < 200; ++seed) {
        // Seeded before the start because the text is drawn during its first frame; fixed seeds
        // make the draws repeatable.
        engine::Random::InitState(seed);
        engine::World world;
        Start(world);
        auto scheduled = LocalNotifications::Scheduled();
        ASSERT_EQ(scheduled.size(), 1u);
        const sdk::Notification& n = scheduled[0].Content;
        bool paired = false;
        // Title and text must match within one message; a title from one pair with the text of
        // another is rejected.
        for (const auto& m : MobileNotifications::Messages())
            paired = paired || (n.Title == m.Title && n.Text == m.Text);
        EXPECT_TRUE(paired) << n.Title << " / " << n.Text;
        titles.insert(n.Title);
    }
    // Counts distinct titles over the 200 seeds, so adding or removing a message with its own
    // title changes this number.
    EXPECT_EQ(titles.size(), 7u);
}

TEST_F(NotificationsTest, OpeningFromTheReminderIsReportedOnceAndOtherwiseNever) {
    Clock::SetFixed({2026, 3, 10, 9, 0, 0});
    {
        // The inner scope ends this world, so the start after the tap is a new one. Without a tap
        // there is nothing to report.
        engine::World world;
        Start(world);
        EXPECT_EQ(reported, 0);
    }
    LocalNotifications::OpenFromNotification();
    ASSERT_TRUE(LocalNotifications::GetLastNotificationIntent());
    EXPECT_EQ(LocalNotifications::GetLastNotificationIntent()->ChannelId, "channel_id");
    engine::World world;
    Start(world);
    EXPECT_EQ(reported, 1);
    // A later scene's copy destroys itself and reports nothing.
    Start(world, "Notifications2");
    // One more frame gives the second copy time to act if it were still there; both the report
    // count and the pending reminder must stay at one.
    world.Frame();
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
}

} // namespace
