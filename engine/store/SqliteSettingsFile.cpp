// The settings store's file: opening it (creating it and its folder when missing, reading a
// read-only one as it stands), moving a damaged one aside, and starting again in a new file or in
// memory when the file goes bad under a running game. The writer thread is SqliteSettingsStore.cpp.
#include "engine/core/Log.h"
#include "engine/store/FileAside.h"
#include "engine/store/SqliteColumn.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/SqliteStoreHelpers.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <type_traits>

namespace engine {

namespace fs = std::filesystem;
using namespace sqlitestore;

namespace {

// Marks the file as ours, so that another program's database at this path counts as damage rather
// than being read as settings. "BkPS".
constexpr int64_t kApplicationId = 0x426B5053;
constexpr int64_t kSchemaVersion = 1;

// The value column has no declared type: SQLite then keeps each value's own storage class, so an
// integer stays INTEGER and a string that looks like a number stays TEXT. Keys are compared with
// the BINARY collation, the same order as std::string's.
constexpr const char* kCreateSchema = "BEGIN IMMEDIATE;"
                                      "CREATE TABLE IF NOT EXISTS settings ("
                                      "  key TEXT PRIMARY KEY NOT NULL,"
                                      "  value NOT NULL"
                                      ") WITHOUT ROWID;"
                                      "PRAGMA application_id = 1114329171;" // kApplicationId
                                      "PRAGMA user_version = 1;"            // kSchemaVersion
                                      "COMMIT;";
static_assert(kApplicationId == 1114329171);

// Runs a statement that answers one value (a pragma, a count): an integer or a text.
template <class T> int QueryOne(sqlite3* db, const char* sql, T& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            if constexpr (std::is_same_v<T, std::string>)
                out = ColumnText(statement, 0);
            else
                out = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// True for a missing or empty file (a new store) and for one that starts as every SQLite
// database does.
bool HasDatabaseHeader(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true; // missing, or unreadable: SQLite reports that better
    char header[16] = {};
    const size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return read == 0 || (read == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0);
}

// The path as a URI's file name, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

// Every entry of the settings table into `into`; a value of another type is skipped with a warning.
int LoadEntries(sqlite3* db, const std::string& path, MemorySettingsStore& into) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> all(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        std::string key = ColumnText(all.get(), 0);
        switch (sqlite3_column_type(all.get(), 1)) {
        case SQLITE_INTEGER: {
            const int64_t value = sqlite3_column_int64(all.get(), 1);
            if (value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max()) {
                into.SetInt(key, static_cast<int32_t>(value));
                continue;
            }
            break;
        }
        case SQLITE_TEXT:
            into.SetString(key, ColumnText(all.get(), 1));
            continue;
        default:
            break;
        }
        // Only another program writes such a row; one bad entry is no reason to drop the others.
        Log::Warning("settings store: ignoring the entry " + Quoted(key) + " of " + Quoted(path) +
                     ": its value is not a 32-bit integer or a string");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Something other than a regular file at the path (a device, a pipe, a folder) is never opened as a
// store nor moved aside: it is not ours.
bool IsOtherThanAFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_regular_file(status);
}

} // namespace

void SqliteSettingsStore::Open() {
    std::string problem;
    OpenResult result = TryOpen(problem, m_cache);
    if (result == OpenResult::Damaged) {
        Close();
        m_cache.DeleteAll();
        if (!SetAside(problem, "starting from empty settings")) return;
        result = TryOpen(problem, m_cache);
    }
    if (result == OpenResult::Ok) {
        m_written = m_cache;
        m_persistent = true;
        return;
    }
    Close();
    m_cache.DeleteAll();
    // A file that cannot be written may still be read: the game goes on from where the player was.
    std::string readProblem;
    std::error_code ec;
    if (fs::is_regular_file(m_path, ec) && ReadWithoutWriting(readProblem)) {
        m_readOnly = true;
        Log::Warning("settings store: " + Quoted(m_path) + " can be read but not written (" + problem +
                     "); the game goes on from it, but progress will not be saved");
        return;
    }
    Log::Error("settings store: cannot open " + Quoted(m_path) + " (" + problem +
               "); settings last only until the game quits");
}

// Reads the entries of a store that cannot be opened for writing. In a read-only folder a WAL
// database has no shared-memory file and cannot get one: it is then read as the file stands.
bool SqliteSettingsStore::ReadWithoutWriting(std::string& problem) {
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(m_path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
        int64_t applicationId = 0;
        if (rc == SQLITE_OK) rc = QueryOne(db, "PRAGMA application_id", applicationId);
        if (rc == SQLITE_OK && applicationId != kApplicationId) {
            sqlite3_close(db);
            problem = "not a settings store";
            return false;
        }
        MemorySettingsStore read;
        if (rc == SQLITE_OK) rc = LoadEntries(db, m_path, read);
        if (rc != SQLITE_OK) problem = Describe(db, rc);
        sqlite3_close(db);
        if (rc == SQLITE_OK) {
            m_cache = std::move(read);
            return true;
        }
    }
    return false;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::TryOpen(std::string& problem,
                                                             MemorySettingsStore& into) {
    into.DeleteAll();
    if (IsOtherThanAFile(m_path)) {
        problem = "it is not a regular file";
        return OpenResult::Failed;
    }
    const fs::path parent = fs::path(m_path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            problem = "cannot create the folder " + Quoted(parent.string()) + ": " + ec.message();
            return OpenResult::Failed;
        }
    }

    // Garbage is recognised before SQLite opens it: SQLite would otherwise delete a -wal file
    // lying beside it, which belongs with the damaged file.
    if (!HasDatabaseHeader(m_path)) {
        problem = "file is not a database";
        return OpenResult::Damaged;
    }

    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        problem = Describe(m_db, code);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        problem = "the file is read-only";
        return OpenResult::Failed;
    }
    // Another copy of the game may hold the write lock for a moment; wait for it rather than fail.
    sqlite3_busy_timeout(m_db, m_options.BusyTimeoutMs);

    // Look before changing anything: a file that is not ours is set aside as it was found.
    int64_t applicationId = 0, version = 0, objects = 0;
    if ((rc = QueryOne(m_db, "PRAGMA application_id", applicationId)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryOne(m_db, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryOne(m_db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) return fail(rc);
    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh) {
        if (applicationId != kApplicationId) {
            problem = "not a settings store (a database of another kind)";
            return OpenResult::Damaged;
        }
        if (version != kSchemaVersion) {
            problem = "unknown settings schema version " + std::to_string(version);
            return OpenResult::Damaged;
        }
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(m_db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1,
                                &raw, nullptr);
        Statement columns(raw);
        if (rc != SQLITE_OK) return fail(rc);
        std::string shape;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
            shape += ColumnText(columns.get(), 0) + ":" +
                     std::to_string(sqlite3_column_int(columns.get(), 1)) + " ";
        if (rc != SQLITE_DONE) return fail(rc);
        if (shape != "key:1 value:0 ") {
            problem =
                "wrong schema (settings table columns: " + (shape.empty() ? std::string("none") : shape) +
                ")";
            return OpenResult::Damaged;
        }
        // A settings file is a few kilobytes: checking every page costs well under a millisecond,
        // and finds damage now instead of at some later write.
        std::string verdict;
        if ((rc = QueryOne(m_db, "PRAGMA quick_check", verdict)) != SQLITE_OK) return fail(rc);
        if (verdict != "ok") {
            // The report lists every bad page; its first lines are enough for a log line.
            std::string brief;
            for (size_t start = 0, lines = 0; start < verdict.size() && lines < 3; ++lines) {
                size_t end = verdict.find('\n', start);
                if (end == std::string::npos) end = verdict.size();
                brief += (brief.empty() ? "" : "; ") + verdict.substr(start, end - start);
                start = end + 1;
                if (lines == 2 && start < verdict.size()) brief += "; ...";
            }
            problem = "corrupt: " + brief;
            return OpenResult::Damaged;
        }
    }

    // WAL: a commit appends to the -wal file and never rewrites the database in place, and
    // synchronous=NORMAL skips the fsync at each commit (WAL is synced at checkpoints only). The
    // commit's bytes are in the kernel's page cache once sqlite3_step returns, and a killed process
    // cannot take them back: only a power cut or an OS crash can lose the last few commits, and
    // even then the file stays consistent. FULL would add an fsync (milliseconds on phone flash)
    // to every setting the game writes, to guard against power loss alone.
    {
        std::string journal;
        if ((rc = QueryOne(m_db, "PRAGMA journal_mode = WAL", journal)) != SQLITE_OK) return fail(rc);
        // Some file systems cannot share memory between processes; a rollback journal with
        // synchronous=NORMAL is still safe against a killed process.
        if (journal != "wal")
            Log::Warning("settings store: " + Quoted(m_path) + " cannot use WAL, journal mode is " + journal);
    }
    if ((rc = sqlite3_exec(m_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if (fresh && (rc = sqlite3_exec(m_db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        problem = Describe(m_db, rc);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return code;
    };
    if ((rc = prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", m_upsert)) !=
            SQLITE_OK ||
        (rc = prepare("DELETE FROM settings WHERE key = ?1", m_delete)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM settings", m_deleteAll)) != SQLITE_OK)
        return fail(rc);

    if ((rc = LoadEntries(m_db, m_path, into)) != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

void SqliteSettingsStore::Close() {
    m_upsert.reset();
    m_delete.reset();
    m_deleteAll.reset();
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool SqliteSettingsStore::SetAside(const std::string& problem, std::string_view then) {
    if (IsOtherThanAFile(m_path)) {
        Log::Error("settings store: " + Quoted(m_path) + " cannot be read as a store (" + problem +
                   ") and is not a regular file, so it stays where it is; settings last only until the "
                   "game quits");
        return false;
    }
    std::string error;
    const std::string aside = MoveFileAside(m_path, error);
    if (aside.empty()) {
        Log::Error("settings store: " + Quoted(m_path) + " is damaged (" + problem + ") and " + error +
                   "; settings last only until the game quits");
        return false;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_damagedPath = aside;
    }
    Log::Error("settings store: " + Quoted(m_path) + " is damaged (" + problem + "); moved it to " +
               Quoted(aside) + " and " + std::string(then));
    return true;
}

// The file went bad under a running game: set it aside and write every setting the game holds
// (`held`: what the file held, with the changes that met the damage) into a new file, so nothing set
// in this session is lost. True when the new file holds them.
bool SqliteSettingsStore::RecoverFromDamage(const std::string& problem, const MemorySettingsStore& held) {
    Close();
    if (!SetAside(problem, "writing the settings the game holds into a new file")) {
        LoseTheFile();
        return false;
    }
    std::string reopenProblem;
    MemorySettingsStore found; // `held` may be m_written itself: it is replaced only at the end
    if (TryOpen(reopenProblem, found) != OpenResult::Ok) {
        Log::Error("settings store: cannot open a new " + Quoted(m_path) + " (" + reopenProblem +
                   "); settings last only until the game quits");
        LoseTheFile();
        return false;
    }
    for (const auto& [key, value] : held.Map())
        m_unwritten.push_back({Change::Kind::Set, key, value});
    m_written = std::move(found);
    m_writeFailing = false;
    m_recovering = true;
    const bool written = WriteUnwritten();
    m_recovering = false;
    return written;
}

// No file is left to write: the game's settings last only until it quits.
void SqliteSettingsStore::LoseTheFile() {
    Close();
    m_unwritten.clear();
    const std::lock_guard lock(m_mutex);
    m_persistent = false;
    m_pending.clear();
}

} // namespace engine
