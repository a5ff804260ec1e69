#pragma once
// The settings store kept in memory only: the store of tests and of the scenario runner, and the
// read cache of the SQLite store.

#include "engine/store/SettingsStore.h"

#include <functional>
#include <map>

namespace engine {

class MemorySettingsStore final : public SettingsStore {
public:
    using Value = std::variant<int32_t, std::string>;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Entries() const override;

    // Sets the key to the value, of whichever type it holds.
    void Set(std::string_view key, Value value);
    // Every entry, ordered by key, without copying them.
    const std::map<std::string, Value, std::less<>>& Map() const { return m_entries; }

private:
    // std::less<> lets string_view keys look up without building a std::string; std::string's
    // ordering compares bytes as unsigned char, the same order as SQLite's BINARY collation.
    std::map<std::string, Value, std::less<>> m_entries;
};

} // namespace engine
