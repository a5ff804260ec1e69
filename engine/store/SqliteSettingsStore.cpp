#include "engine/store/SqliteSettingsStore.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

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

// Damage means the bytes of the file cannot be a settings store. Any other failure (locked by
// another process, permissions, I/O, full disk) leaves the file alone: it may be perfectly good.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Runs a statement that answers one integer (a pragma, a count).
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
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

std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

} // namespace

void SqliteSettingsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteSettingsStore::SqliteSettingsStore(std::string path) : m_path(std::move(path)) {
    Open();
}

SqliteSettingsStore::~SqliteSettingsStore() {
    Close();
}

void SqliteSettingsStore::Open() {
    std::string problem;
    OpenResult result = TryOpen(problem);
    if (result == OpenResult::Damaged) {
        Close();
        m_cache.DeleteAll();
        if (!SetAside(problem, "starting from empty settings")) return;
        result = TryOpen(problem);
    }
    if (result != OpenResult::Ok) {
        Close();
        m_cache.DeleteAll();
        Log::Error("settings store: cannot open " + Quoted(m_path) + " (" + problem +
                   "); settings last only until the game quits");
    }
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::TryOpen(std::string& problem) {
    m_cache.DeleteAll();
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
    sqlite3_busy_timeout(m_db, 1000);

    // Look before changing anything: a file that is not ours is set aside as it was found.
    int64_t applicationId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(m_db, "PRAGMA application_id", applicationId)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryInt(m_db, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryInt(m_db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) return fail(rc);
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
        raw = nullptr;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &raw, nullptr);
        Statement check(raw);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        std::string verdict = ColumnText(check.get(), 0);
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
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
        Statement mode(raw);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(mode.get());
        if (rc != SQLITE_ROW) return fail(rc);
        std::string journal = ColumnText(mode.get(), 0);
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

    Statement all;
    if ((rc = prepare("SELECT key, value FROM settings ORDER BY key", all)) != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        std::string key = ColumnText(all.get(), 0);
        switch (sqlite3_column_type(all.get(), 1)) {
        case SQLITE_INTEGER: {
            const int64_t value = sqlite3_column_int64(all.get(), 1);
            if (value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max()) {
                m_cache.SetInt(key, static_cast<int32_t>(value));
                continue;
            }
            break;
        }
        case SQLITE_TEXT:
            m_cache.SetString(key, ColumnText(all.get(), 1));
            continue;
        default:
            break;
        }
        // Only another program writes such a row; one bad entry is no reason to drop the others.
        Log::Warning("settings store: ignoring the entry " + Quoted(key) + " of " + Quoted(m_path) +
                     ": its value is not a 32-bit integer or a string");
    }
    if (rc != SQLITE_DONE) return fail(rc);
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
    const std::string aside = AsideName(m_path);
    std::error_code ec;
    fs::rename(m_path, aside, ec);
    std::error_code ignored;
    if (ec && fs::exists(m_path, ignored)) {
        Log::Error("settings store: " + Quoted(m_path) + " is damaged (" + problem +
                   ") and could not be moved to " + Quoted(aside) + ": " + ec.message() +
                   "; settings last only until the game quits");
        return false;
    }
    // The journal files belong to the damaged database: left behind, SQLite would replay them into
    // the new, empty one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(m_path + suffix, ignored)) fs::rename(m_path + suffix, aside + suffix, ignored);
        if (fs::exists(m_path + suffix, ignored)) fs::remove(m_path + suffix, ignored);
    }
    m_damagedPath = aside;
    Log::Error("settings store: " + Quoted(m_path) + " is damaged (" + problem + "); moved it to " +
               Quoted(aside) + " and " + std::string(then));
    return true;
}

void SqliteSettingsStore::SetInt(std::string_view key, int32_t value) {
    m_cache.SetInt(key, value);
    if (!m_db) return;
    sqlite3_bind_text(m_upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_upsert.get(), 2, value);
    Write(m_upsert.get(), key);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    m_cache.SetString(key, value);
    if (!m_db) return;
    sqlite3_bind_text(m_upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(m_upsert.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Write(m_upsert.get(), key);
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
    m_cache.DeleteKey(key);
    if (!m_db) return;
    sqlite3_bind_text(m_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Write(m_delete.get(), key);
}

void SqliteSettingsStore::DeleteAll() {
    m_cache.DeleteAll();
    if (!m_db) return;
    Write(m_deleteAll.get(), "every key");
}

// One statement outside BEGIN/COMMIT is one transaction of its own: it has committed when
// sqlite3_step answers SQLITE_DONE.
void SqliteSettingsStore::Write(sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    const std::string problem = rc == SQLITE_DONE ? std::string() : Describe(m_db, rc);
    sqlite3_reset(statement);
    // The bindings point into the caller's strings (SQLITE_STATIC): drop them before they dangle.
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        if (m_writeFailing) Log::Info("settings store: writing to " + Quoted(m_path) + " works again");
        m_writeFailing = false;
        return;
    }
    if (IsDamage(rc)) {
        RecoverFromDamage(problem);
        return;
    }
    // Once per run of failures: a full disk would otherwise log every frame.
    if (!m_writeFailing)
        Log::Error("settings store: cannot write " + Quoted(std::string(what)) + " to " + Quoted(m_path) +
                   " (" + problem + "); the game keeps the value until it quits");
    m_writeFailing = true;
}

// The file went bad under a running game: set it aside and write what the game holds into a new
// file, so nothing set in this session is lost.
void SqliteSettingsStore::RecoverFromDamage(const std::string& problem) {
    MemorySettingsStore held = m_cache;
    Close();
    if (!SetAside(problem, "writing the settings the game holds into a new file")) return;
    std::string reopenProblem;
    if (TryOpen(reopenProblem) != OpenResult::Ok) {
        Close();
        m_cache = std::move(held);
        Log::Error("settings store: cannot open a new " + Quoted(m_path) + " (" + reopenProblem +
                   "); settings last only until the game quits");
        return;
    }
    m_cache = std::move(held);
    sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : m_cache.Map()) {
        sqlite3_bind_text(m_upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int32_t* number = std::get_if<int32_t>(&value))
            sqlite3_bind_int(m_upsert.get(), 2, *number);
        else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(m_upsert.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        sqlite3_step(m_upsert.get());
        sqlite3_reset(m_upsert.get());
        sqlite3_clear_bindings(m_upsert.get());
    }
    const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("settings store: cannot write the settings into the new " + Quoted(m_path) + " (" +
                   Describe(m_db, rc) + ")");
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::string& path) {
    return std::make_unique<SqliteSettingsStore>(path);
}

} // namespace engine
