#pragma once
// Our local notifications stand-in, shaped like a phone's notification package: channels,
// notifications scheduled for a local date and time, cancelling all of the app's notifications,
// and the notification whose tap opened the app. Scheduled notifications are kept in a
// NotificationStore (an SQLite file on the desktop, memory elsewhere), so they outlive the process
// as a phone's would; nothing is shown on a desktop, so a notification stays pending until its
// fire time has passed or the app cancels it.

#include "engine/core/Time.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The package's importance scale.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string Id, Name, Description;
    NotificationImportance Importance = NotificationImportance::None;
    bool CanBypassDnd = false, CanShowBadge = false, EnableLights = false, EnableVibration = false;
    std::vector<int64_t> VibrationPattern; // empty: none
    int LockScreenVisibility = 0;
};

// What the app asks to show. Properties it does not set keep these zero values: no small icon of
// its own (the package's default), no repeat, no intent data.
struct Notification {
    std::string Title, Text;
    std::string SmallIcon, LargeIcon;
    engine::DateTime FireTime;        // local date and time
    double RepeatIntervalSeconds = 0; // 0: shown once
    std::string IntentData;
};

struct ScheduledNotification {
    int Id = 0;
    std::string ChannelId;
    Notification Content;
};

// Where scheduled notifications are kept between runs.
class NotificationStore {
public:
    virtual ~NotificationStore() = default;
    // Every stored notification, by id.
    virtual std::vector<ScheduledNotification> Load() const = 0;
    // Stores one and answers its new id (ids are never reused), or 0 when it could not be stored.
    virtual int Insert(const std::string& channelId, const Notification& content) = 0;
    virtual void DeleteAll() = 0;
};

// Kept for the life of the object (the browser build, tests, runs without a data folder).
std::shared_ptr<NotificationStore> MakeMemoryNotificationStore();

class LocalNotifications {
public:
    // A new app run on the given store (memory when null): no channels, not opened from a
    // notification. The stored notifications stay.
    static void Reset(std::shared_ptr<NotificationStore> store = nullptr);
    // The app was started by a tap on its reminder: the notification that opened it is the
    // earliest one stored (one with no content when none is stored).
    static void OpenFromNotification();

    // The package's operations.
    static std::optional<ScheduledNotification> GetLastNotificationIntent();
    static void CancelAllNotifications();
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    // Answers the notification's id, or 0 (logged) when the channel is not registered or the
    // notification could not be stored.
    static int SendNotification(const Notification& notification, const std::string& channelId);

    static const NotificationChannel* Channel(const std::string& id);
    // Every stored notification, and those whose fire time is still to come, earliest first.
    static std::vector<ScheduledNotification> Scheduled();
    static std::vector<ScheduledNotification> Pending(const engine::DateTime& now);
};

// A local date and time as "YYYY-MM-DD hh:mm:ss".
std::string LocalTimeText(const engine::DateTime& time);

// The pending notifications of a store, earliest first.
std::vector<ScheduledNotification> PendingIn(const NotificationStore& store, const engine::DateTime& now);

} // namespace sdk
