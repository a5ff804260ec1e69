/*
 * Keeps settings in an ordered map from key to an integer-or-string variant. Both typed setters go
 * through Set, and the getters answer the default when the key is absent or holds the other type.
 * There is no lock, so one instance must not be changed while another thread uses it.
 */
#include "engine/store/MemorySettingsStore.h"

namespace engine {

bool MemorySettingsStore::HasKey(std::string_view key) const {
    return m_entries.find(key) != m_entries.end();
}

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return defaultValue;
    // Null when the entry is a string: a stored "5" is not converted, so the default is answered.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemorySettingsStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void MemorySettingsStore::Set(std::string_view key, Value value) {
    // Looking up by view first means a key string is built only for a new entry.
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        m_entries.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
    auto it = m_entries.find(key);
    if (it != m_entries.end()) m_entries.erase(it);
}

void MemorySettingsStore::DeleteAll() {
    m_entries.clear();
}

std::vector<SettingsStore::Entry> MemorySettingsStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(m_entries.size());
    // The map orders keys by their bytes, so `B` comes before `a`.
    for (const auto& [key, value] : m_entries)
        entries.push_back(Entry{key, value});
    return entries;
}

std::unique_ptr<SettingsStore> MakeMemorySettingsStore() {
    return std::make_unique<MemorySettingsStore>();
}

} // namespace engine
