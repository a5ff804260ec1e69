#include "sdk/notifications/SqliteNotificationStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteColumn.h"

#include <cstdio>
#include <filesystem>
#include <sqlite3.h>

namespace sdk {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS notifications ("
                                "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                "  channel TEXT NOT NULL,"
                                "  title TEXT NOT NULL,"
                                "  text TEXT NOT NULL,"
                                "  small_icon TEXT NOT NULL,"
                                "  large_icon TEXT NOT NULL,"
                                "  fire_time TEXT NOT NULL," // local "YYYY-MM-DD hh:mm:ss.mmm"
                                "  repeat_seconds REAL NOT NULL,"
                                "  intent_data TEXT NOT NULL"
                                ")";

constexpr const char* kSelectAll = "SELECT id, channel, title, text, small_icon, large_icon, fire_time, "
                                   "repeat_seconds, intent_data FROM notifications ORDER BY id";

// Finalizes its statement on every way out of a method. `s` is null when the SQL did not compile,
// so callers test it before stepping. Copying is barred because two owners would finalize the same
// statement.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void Text(int column, const std::string& value) {
        // SQLite takes its own copy, so a temporary such as the text of a fire time may be bound.
        // Parameters count from 1, whereas result columns count from 0.
        sqlite3_bind_text(s, column, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
};

using engine::ColumnText;

bool ParseDateTime(const std::string& text, engine::DateTime& out) {
    engine::DateTime t;
    // All six fields must be read. The seconds are a floating number, so "2030-01-05 09:30:12.500"
    // gives 12.5. `out` changes only on success.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%lf", &t.Year, &t.Month, &t.Day, &t.Hour, &t.Minute,
                    &t.Second) != 6)
        return false;
    out = t;
    return true;
}

} // namespace

std::string SqliteNotificationStore::BesideSettings(const std::string& settingsPath) {
    // "data/settings.db" gives "notifications.db" inside "data"; a bare file name gives a path in
    // the working directory.
    return (std::filesystem::path(settingsPath).parent_path() / "notifications.db").string();
}

SqliteNotificationStore::SqliteNotificationStore(std::string path) : m_path(std::move(path)) {
    std::error_code ec;
    const auto parent = std::filesystem::path(m_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Fail("cannot open");
        return;
    }
    sqlite3_busy_timeout(m_db, 1000);
    if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("cannot set up");
        return;
    }
    // A notifications table of another schema (another program's file, an older one) would read as
    // no notification at all: it is not ours, and is left as it is.
    if (Statement probe(m_db, kSelectAll); !probe.s) Fail("is not a notification file:");
}

SqliteNotificationStore::~SqliteNotificationStore() {
    if (m_db) sqlite3_close(m_db);
}

void SqliteNotificationStore::Fail(const std::string& what) {
    m_problem = "'" + m_path + "' " + what + " " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
    engine::Log::Warning("notifications: " + what + " '" + m_path + "' (" +
                         (m_db ? sqlite3_errmsg(m_db) : "out of memory") +
                         "); scheduled notifications last only until the game quits");
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_fallback = MakeMemoryNotificationStore();
}

std::vector<ScheduledNotification> SqliteNotificationStore::Load() const {
    if (!m_db) return m_fallback->Load();
    std::vector<ScheduledNotification> out;
    Statement q(m_db, kSelectAll);
    while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
        ScheduledNotification n;
        n.Id = sqlite3_column_int(q.s, 0);
        n.ChannelId = ColumnText(q.s, 1);
        n.Content.Title = ColumnText(q.s, 2);
        n.Content.Text = ColumnText(q.s, 3);
        n.Content.SmallIcon = ColumnText(q.s, 4);
        n.Content.LargeIcon = ColumnText(q.s, 5);
        if (!ParseDateTime(ColumnText(q.s, 6), n.Content.FireTime)) continue; // not a time: never fires
        n.Content.RepeatIntervalSeconds = sqlite3_column_double(q.s, 7);
        n.Content.IntentData = ColumnText(q.s, 8);
        out.push_back(std::move(n));
    }
    return out;
}

int SqliteNotificationStore::Insert(const std::string& channelId, const Notification& content) {
    if (!m_db) return m_fallback->Insert(channelId, content);
    Statement q(m_db, "INSERT INTO notifications (channel, title, text, small_icon, large_icon, fire_time, "
                      "repeat_seconds, intent_data) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!q.s) {
        engine::Log::Warning(std::string("notifications: cannot store a notification: ") +
                             sqlite3_errmsg(m_db));
        return 0;
    }
    // The numbers match ?1 to ?8 in the statement above, with the repeat interval as the one value
    // that is not text.
    q.Text(1, channelId);
    q.Text(2, content.Title);
    q.Text(3, content.Text);
    q.Text(4, content.SmallIcon);
    q.Text(5, content.LargeIcon);
    q.Text(6, content.FireTime.ToString());
    sqlite3_bind_double(q.s, 7, content.RepeatIntervalSeconds);
    q.Text(8, content.IntentData);
    if (sqlite3_step(q.s) != SQLITE_DONE) {
        engine::Log::Warning(std::string("notifications: cannot store a notification: ") +
                             sqlite3_errmsg(m_db));
        return 0;
    }
    // Taken from this connection's own last insert, so rows added by another connection do not
    // disturb it.
    return static_cast<int>(sqlite3_last_insert_rowid(m_db));
}

void SqliteNotificationStore::DeleteAll() {
    if (!m_db) return m_fallback->DeleteAll();
    // Deleting rows leaves the AUTOINCREMENT counter alone, so later ids continue upwards: after 1
    // to 3 are deleted, the next is 4.
    if (sqlite3_exec(m_db, "DELETE FROM notifications", nullptr, nullptr, nullptr) != SQLITE_OK)
        engine::Log::Warning(std::string("notifications: cannot cancel the stored notifications: ") +
                             sqlite3_errmsg(m_db));
}

} // namespace sdk
