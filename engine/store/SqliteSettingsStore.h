#pragma once
// The settings store of the desktop game: one SQLite file, every write its own transaction, every
// read answered from a copy in memory. A damaged file is moved aside and the store starts empty.

#include "engine/store/MemorySettingsStore.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore final : public SettingsStore {
public:
    // Opens (or creates) the file, creating its folder when missing. Never throws for a bad file:
    // a damaged one is moved aside, and when none can be opened at all the store lives in memory.
    explicit SqliteSettingsStore(std::string path);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    bool HasKey(std::string_view key) const override { return m_cache.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override {
        return m_cache.GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return m_cache.GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Entries() const override { return m_cache.Entries(); }

    const std::string& Path() const { return m_path; }
    // False when no file could be opened: values then last only as long as the process.
    bool IsPersistent() const { return m_db != nullptr; }
    // Where the last damaged file was moved, or empty.
    const std::string& DamagedFilePath() const { return m_damagedPath; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    enum class OpenResult { Ok, Damaged, Failed };

    void Open();
    OpenResult TryOpen(std::string& problem);
    void Close();
    bool SetAside(const std::string& problem, std::string_view then);
    void Write(sqlite3_stmt* statement, std::string_view what);
    void RecoverFromDamage(const std::string& problem);

    std::string m_path;
    std::string m_damagedPath;
    sqlite3* m_db = nullptr;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
    MemorySettingsStore m_cache;
    bool m_writeFailing = false;
};

} // namespace engine
