#pragma once
// Scheduled notifications kept in an SQLite file (beside the settings store on the desktop). Every
// write is one statement with bound values, so one transaction. A file that cannot be opened or
// is not ours is left alone, and the notifications then last only as long as the process.

#include "sdk/notifications/LocalNotifications.h"

#include <string>

struct sqlite3;

namespace sdk {

class SqliteNotificationStore final : public NotificationStore {
public:
    explicit SqliteNotificationStore(std::string path);
    ~SqliteNotificationStore() override;
    SqliteNotificationStore(const SqliteNotificationStore&) = delete;
    SqliteNotificationStore& operator=(const SqliteNotificationStore&) = delete;

    std::vector<ScheduledNotification> Load() const override;
    int Insert(const std::string& channelId, const Notification& content) override;
    void DeleteAll() override;

    bool IsPersistent() const { return m_db != nullptr; }
    // Why the file is not used, when it is not.
    const std::string& Problem() const { return m_problem; }
    const std::string& Path() const { return m_path; }

    // The file kept beside a settings store: notifications.db in the same folder.
    static std::string BesideSettings(const std::string& settingsPath);

private:
    void Fail(const std::string& what);

    std::string m_path;
    std::string m_problem;
    sqlite3* m_db = nullptr;
    std::shared_ptr<NotificationStore> m_fallback; // when the file fails
};

} // namespace sdk
