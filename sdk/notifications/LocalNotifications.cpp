/*
 * Models a phone's notification service over a replaceable store. Channels and the notification
 * that opened the app live in process state, while scheduled notifications live in the store, so a
 * reset can begin a new run over what an earlier one saved. A channel must be registered before
 * anything is sent on it. Lists are loaded from the store afresh on each call and sorted by fire
 * time.
 */
#include "sdk/notifications/LocalNotifications.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace sdk {

namespace {

class MemoryNotificationStore final : public NotificationStore {
public:
    std::vector<ScheduledNotification> Load() const override { return m_items; }
    int Insert(const std::string& channelId, const Notification& content) override {
        m_items.push_back({++m_lastId, channelId, content});
        // The counter survives DeleteAll, so a cancelled notification's id is not given out again.
        return m_lastId;
    }
    void DeleteAll() override { m_items.clear(); }

private:
    std::vector<ScheduledNotification> m_items;
    int m_lastId = 0;
};

struct State {
    // Starts as a memory store and is replaced only by a non-null one, so the methods use it
    // without a check.
    std::shared_ptr<NotificationStore> store = MakeMemoryNotificationStore();
    std::map<std::string, NotificationChannel> channels;
    std::optional<ScheduledNotification> openedBy;
};

State& S() {
    static State s;
    return s;
}

void ByFireTime(std::vector<ScheduledNotification>& items) {
    // Stable, so notifications with equal fire times keep the store's order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.Content.FireTime < b.Content.FireTime; });
}

} // namespace

std::shared_ptr<NotificationStore> MakeMemoryNotificationStore() {
    return std::make_shared<MemoryNotificationStore>();
}

std::string LocalTimeText(const engine::DateTime& time) {
    // Nineteen characters reach through the seconds and cut off the fraction after them.
    return time.ToString().substr(0, 19);
}

std::vector<ScheduledNotification> PendingIn(const NotificationStore& store, const engine::DateTime& now) {
    std::vector<ScheduledNotification> items = store.Load();
    // One due exactly at `now` counts as fired and is left out.
    std::erase_if(items, [&](const ScheduledNotification& n) { return !(now < n.Content.FireTime); });
    ByFireTime(items);
    return items;
}

void LocalNotifications::Reset(std::shared_ptr<NotificationStore> store) {
    S() = State{};
    if (store) S().store = std::move(store);
}

void LocalNotifications::OpenFromNotification() {
    std::vector<ScheduledNotification> items = Scheduled();
    // Fire times are not compared with the clock, so an overdue notification can be the one
    // chosen. With an empty store the intent is still set, with id 0, which keeps a tap distinct
    // from a normal start.
    S().openedBy = items.empty() ? ScheduledNotification{} : items.front();
}

std::optional<ScheduledNotification> LocalNotifications::GetLastNotificationIntent() {
    return S().openedBy;
}

void LocalNotifications::CancelAllNotifications() {
    S().store->DeleteAll();
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    S().channels[channel.Id] = channel;
}

int LocalNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
    if (!Channel(channelId)) {
        engine::Log::Warning("notifications: no channel '" + channelId +
                             "' is registered; nothing scheduled");
        return 0;
    }
    return S().store->Insert(channelId, notification);
}

const NotificationChannel* LocalNotifications::Channel(const std::string& id) {
    auto it = S().channels.find(id);
    // Points into the map, so it stays valid while other channels are added, until Reset.
    return it == S().channels.end() ? nullptr : &it->second;
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
    std::vector<ScheduledNotification> items = S().store->Load();
    ByFireTime(items);
    return items;
}

std::vector<ScheduledNotification> LocalNotifications::Pending(const engine::DateTime& now) {
    return PendingIn(*S().store, now);
}

} // namespace sdk
