#pragma once
// What the settings store's two halves (its file, SqliteSettingsFile.cpp, and its writer,
// SqliteSettingsStore.cpp) both ask of SQLite: whether a result means a damaged file, how a
// failure reads in the log, and binding a text without a copy.

#include <sqlite3.h>
#include <string>
#include <string_view>

namespace engine::sqlitestore {

// Damage means the bytes of the file cannot be a settings store. Any other failure (locked by
// another process, permissions, I/O, full disk) leaves the file alone: it may be perfectly good.
inline bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

inline std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

inline std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

inline void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace engine::sqlitestore
