#include "framework/notifications/MobileNotifications.h"

#include "engine/core/Random.h"

namespace bp {

namespace {
constexpr double kDay = 24 * 60 * 60;
constexpr const char* kChannelId = "channel_id";

engine::DateTime NoonOf(const engine::DateTime& day) {
    engine::DateTime noon = day.Date();
    noon.Hour = 12;
    return noon;
}
} // namespace

// With now at Monday 10:00, Tuesday noon is 26 hours ahead and is kept. At Monday 15:00 it is only
// 21 hours ahead, so the result is Wednesday noon. At exactly 12:00:00 the gap is one whole day,
// which is enough.
engine::DateTime MobileNotifications::NextFireTime(const engine::DateTime& now) {
    engine::DateTime fire = NoonOf(now.Date().AddSeconds(kDay));
    // Less than one whole day ahead: the day after tomorrow.
    if (fire.ToSeconds() - now.ToSeconds() < kDay) fire = NoonOf(now.Date().AddSeconds(2 * kDay));
    return fire;
}

const std::array<MobileNotifications::Message, 7>& MobileNotifications::Messages() {
    static const std::array<Message, 7> messages{{
        {"🚗dididi🚙dididi🚗", "🔥Help! We need your help to park!"},
        {"Do you have time to park now?⌛", "It ’s fun to play even in 2 minutes!"},
        {"🅿Are you a parking master? 🚗", "👀Do not hesitate！Prove yourself now! 👀"},
        {"🚙We need a driver now!", "Only somebody who can park is OK!"},
        {"🙅No drunk-driving!", "💁Park your car safely!"},
        {"💡Safe driving!", "Lots of cars are waiting for you to park!"},
        {"🅿←————🚙", "👀Super parking technology! Can you park like a master? 👀"},
    }};
    return messages;
}

sdk::NotificationChannel MobileNotifications::DefaultChannel() {
    sdk::NotificationChannel channel;
    channel.Id = kChannelId;
    channel.Name = "Default Channel";
    channel.Description = "Generic notifications";
    channel.Importance = sdk::NotificationImportance::High;
    return channel;
}

void MobileNotifications::Start() {
    if (!IsInstance()) return;
    using sdk::LocalNotifications;
    if (LocalNotifications::GetLastNotificationIntent() && OnOpenedFromNotification)
        OnOpenedFromNotification();
    LocalNotifications::CancelAllNotifications();
    const engine::DateTime fire = NextFireTime(engine::Clock::Now());
    LocalNotifications::RegisterNotificationChannel(DefaultChannel());
    const Message& message = Messages()[static_cast<size_t>(engine::Random::Range(0, 7))];
    sdk::Notification notification;
    notification.Title = message.Title;
    notification.Text = message.Text;
    notification.LargeIcon = "icon_0";
    notification.FireTime = fire;
    LocalNotifications::SendNotification(notification, kChannelId);
}

} // namespace bp
