#pragma once
// Reading a result column of SQLite into the types the game holds; for the sources built with
// SQLite (the desktop's settings, notification and analytics files).

#include <sqlite3.h>
#include <string>
#include <string_view>

namespace engine {

// The column's text with every byte it holds (a NUL included); empty for NULL. The view is
// SQLite's own, valid until the statement steps on; for reading millions of rows without a copy.
inline std::string_view ColumnView(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}
inline std::string ColumnText(sqlite3_stmt* statement, int column) {
    return std::string(ColumnView(statement, column));
}

} // namespace engine
