#pragma once
// A settings store that answers every read from a copy in memory and keeps that copy somewhere
// that lasts (a file, the browser's storage): a derived store writes each change through to it.

#include "engine/store/MemorySettingsStore.h"

namespace engine {

class CachedSettingsStore : public SettingsStore {
public:
    bool HasKey(std::string_view key) const final { return m_cache.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const final {
        return m_cache.GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const final {
        return m_cache.GetString(key, defaultValue);
    }
    std::vector<Entry> Entries() const final { return m_cache.Entries(); }

protected:
    // What the game reads, with every change, whether already kept or not; the frame thread's.
    MemorySettingsStore m_cache;
};

} // namespace engine
