#pragma once
// Reading a result column of SQLite into the types the game holds; for the sources built with
// SQLite (the desktop's settings, notification and analytics files).

#include <sqlite3.h>
#include <string>

namespace engine {

// The column's text with every byte it holds (a NUL included); empty for NULL.
inline std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

} // namespace engine
