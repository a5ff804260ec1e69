#include "sdk/analytics/EventFile.h"

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/store/FileAside.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#ifdef BLOCKPARK_HAS_SQLITE
#include "engine/store/SqliteColumn.h"

#include <sqlite3.h>

namespace sdk {

namespace {
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS events ("
                                "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                "  time REAL NOT NULL,"
                                "  kind TEXT NOT NULL,"
                                "  texts TEXT NOT NULL,"
                                "  value REAL NOT NULL);";
// How often (in writes) the oldest rows beyond kKeepRows are dropped.
constexpr int kTrimEvery = 50;

using engine::ColumnView;

// The texts column, a JSON array of strings, into `out`, whose strings are reused. Nearly every row
// is plain text without escapes, read here directly (a report streams millions of rows); anything
// else goes to the JSON reader. Members that are not strings are left out.
void ParseTexts(std::string_view s, std::vector<std::string>& out) {
    size_t n = 0, i = 0;
    auto add = [&](std::string_view text) {
        if (n < out.size())
            out[n].assign(text);
        else
            out.emplace_back(text);
        ++n;
    };
    auto plain = [&]() -> bool {
        if (i >= s.size() || s[i++] != '[') return false;
        if (i < s.size() && s[i] == ']') return i + 1 == s.size();
        while (i < s.size() && s[i] == '"') {
            size_t end = i + 1;
            while (end < s.size() && s[end] != '"' && s[end] != '\\')
                ++end;
            if (end == s.size() || s[end] != '"') return false;
            add(s.substr(i + 1, end - i - 1));
            i = end + 1;
            if (i < s.size() && s[i] == ',') {
                ++i;
                continue;
            }
            return i + 1 == s.size() && s[i] == ']';
        }
        return false;
    };
    if (!plain()) {
        n = 0;
        nlohmann::json texts = nlohmann::json::parse(s, nullptr, false);
        if (texts.is_array())
            for (const auto& t : texts)
                if (t.is_string()) add(t.get<std::string>());
    }
    out.resize(n);
}

// A row of "SELECT time, kind, texts, value" into `e`, whose storage is reused.
void ReadRow(sqlite3_stmt* s, AnalyticsEvent& e) {
    e.Time = sqlite3_column_double(s, 0);
    e.Kind.assign(ColumnView(s, 1));
    ParseTexts(ColumnView(s, 2), e.Texts);
    e.Value = sqlite3_column_double(s, 3);
}
} // namespace

std::shared_ptr<EventFile> EventFile::OpenToRead(const std::string& path, std::string& why) {
    std::shared_ptr<EventFile> file(new EventFile());
    // One thread at a time reads through it, so SQLite's own locking around every call can go.
    int rc = sqlite3_open_v2(path.c_str(), &file->m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* probe = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(file->m_db, "SELECT time, kind, texts, value FROM events LIMIT 0", -1, &probe,
                                nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        why = file->m_db ? sqlite3_errmsg(file->m_db) : sqlite3_errstr(rc);
        return nullptr;
    }
    return file;
}

std::shared_ptr<EventFile> EventFile::TryOpen(const std::string& path, int& rc, std::string& why) {
    std::shared_ptr<EventFile> file(new EventFile());
    rc = sqlite3_open_v2(path.c_str(), &file->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(file->m_db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(file->m_db,
                                "INSERT INTO events (time, kind, texts, value) VALUES (?1, ?2, ?3, ?4)", -1,
                                &file->m_insert, nullptr);
    if (rc != SQLITE_OK) {
        why = file->m_db ? sqlite3_errmsg(file->m_db) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(file->m_db, 200);
    return file;
}

std::shared_ptr<EventFile> EventFile::Open(const std::string& path, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        why = "'" + path + "' is not a regular file";
        return nullptr;
    }
    int rc = SQLITE_OK;
    if (auto file = TryOpen(path, rc, why)) return file;
    // Not a database, a corrupt one, or one whose events table is of another kind: it can never take
    // an event, so it is set aside, as the settings store sets aside its own, and a new one starts.
    // Anything else (a lock, permissions, a full disk) leaves the file alone: it may be good.
    rc &= 0xff;
    if (rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT && rc != SQLITE_ERROR) return nullptr;
    std::string error;
    const std::string aside = engine::MoveFileAside(path, error);
    if (aside.empty()) {
        why += "; the file " + error;
        return nullptr;
    }
    engine::Log::Warning("Analytics events: '" + path + "' is damaged (" + why + "); moved it to '" + aside +
                         "' and started a new one");
    return TryOpen(path, rc, why);
}

EventFile::~EventFile() {
    // The statement goes first, since SQLite refuses to close a connection that still has one.
    // Both calls accept null, which covers an object whose factory failed halfway.
    sqlite3_finalize(m_insert);
    sqlite3_close(m_db);
}

void EventFile::Write(const AnalyticsEvent& event) {
    const std::string texts = engine::DumpJson(nlohmann::json(event.Texts));
    bool ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_reset(m_insert);
        sqlite3_bind_double(m_insert, 1, event.Time);
        sqlite3_bind_text(m_insert, 2, event.Kind.c_str(), static_cast<int>(event.Kind.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insert, 3, texts.c_str(), static_cast<int>(texts.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(m_insert, 4, event.Value);
        ok = sqlite3_step(m_insert) == SQLITE_DONE;
    }
    if (ok && ++m_writes % kTrimEvery == 0) {
        sqlite3_stmt* trim = nullptr;
        ok = sqlite3_prepare_v2(m_db, "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?1", -1,
                                &trim, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(trim, 1, kKeepRows);
            ok = sqlite3_step(trim) == SQLITE_DONE;
        }
        sqlite3_finalize(trim);
    }
    if (ok) ok = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        if (!m_warned)
            engine::Log::Warning(std::string("Analytics events are not being stored: ") +
                                 sqlite3_errmsg(m_db));
        m_warned = true;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::vector<AnalyticsEvent> EventFile::Read(int last, const std::optional<std::string>& kind) const {
    std::vector<AnalyticsEvent> out;
    sqlite3_stmt* s = nullptr;
    const char* sql = "SELECT time, kind, texts, value FROM ("
                      "  SELECT id, time, kind, texts, value FROM events WHERE ?1 IS NULL OR kind = ?1"
                      "  ORDER BY id DESC LIMIT ?2) ORDER BY id";
    if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) return out;
    if (kind)
        sqlite3_bind_text(s, 1, kind->c_str(), static_cast<int>(kind->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(s, 1);
    sqlite3_bind_int(s, 2, last);
    while (sqlite3_step(s) == SQLITE_ROW)
        ReadRow(s, out.emplace_back());
    sqlite3_finalize(s);
    return out;
}

bool EventFile::Each(const std::function<void(const AnalyticsEvent&)>& visit, std::string& why) const {
    sqlite3_stmt* s = nullptr;
    int rc =
        sqlite3_prepare_v2(m_db, "SELECT time, kind, texts, value FROM events ORDER BY id", -1, &s, nullptr);
    AnalyticsEvent e;
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        ReadRow(s, e);
        visit(e);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(m_db);
    return false;
}

// Answers 0 for a failed query as well as for an empty table.
size_t EventFile::Count() const {
    sqlite3_stmt* s = nullptr;
    size_t n = 0;
    if (sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM events", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = static_cast<size_t>(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    return n;
}

} // namespace sdk

#else // a build without SQLite (the browser): events stay in memory

namespace sdk {

std::shared_ptr<EventFile> EventFile::Open(const std::string&, std::string& why) {
    why = "this build has no SQLite";
    return nullptr;
}
std::shared_ptr<EventFile> EventFile::OpenToRead(const std::string& path, std::string& why) {
    return Open(path, why);
}
EventFile::~EventFile() = default;
void EventFile::Write(const AnalyticsEvent&) {}
std::vector<AnalyticsEvent> EventFile::Read(int, const std::optional<std::string>&) const {
    return {};
}
bool EventFile::Each(const std::function<void(const AnalyticsEvent&)>&, std::string& why) const {
    why = "this build has no SQLite";
    return false;
}
size_t EventFile::Count() const {
    return 0;
}

} // namespace sdk

#endif
