#pragma once
// The key-value settings store: each key holds a 32-bit integer or a string. Setting a key with
// the other type replaces the entry; reading a key as the wrong type answers the default.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SettingsStore {
public:
    struct Entry {
        std::string Key;
        std::variant<int32_t, std::string> Value;
    };

    virtual ~SettingsStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every entry, ordered by key.
    virtual std::vector<Entry> Entries() const = 0;
    // Waits until every change made so far is as durable as this store makes it; false when some
    // could not be written. A store that writes before each call returns has nothing to wait for.
    virtual bool Flush() { return true; }
    // The changes made between BeginGroup and its EndGroup are kept together: a store that lasts
    // holds all of them or none of them, whenever the process dies (a purchase and what it paid
    // for). Groups nest; the changes go out when the outermost one ends. Reads see each change at
    // once. A store kept in memory only has nothing to hold back.
    virtual void BeginGroup() {}
    virtual void EndGroup() {}
};

// Keeps the changes made during its lifetime together in one store (see BeginGroup).
class SettingsGroup {
public:
    explicit SettingsGroup(SettingsStore& store) : m_store(store) { m_store.BeginGroup(); }
    ~SettingsGroup() { m_store.EndGroup(); }
    SettingsGroup(const SettingsGroup&) = delete;
    SettingsGroup& operator=(const SettingsGroup&) = delete;

private:
    SettingsStore& m_store;
};

// Kept in memory only: tests and the scenario runner.
std::unique_ptr<SettingsStore> MakeMemorySettingsStore();

#ifdef BLOCKPARK_HAS_SQLITE
// One SQLite file, written by a thread of its own: a change survives a kill of the process once
// committed, normally within a fraction of a millisecond, which Flush() waits for. A file that
// cannot be read as a store is renamed aside (a log line says where) and the store starts empty.
std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::string& path);
#endif

// The store the running game reads and writes (set by the World; tests may set their own).
class Settings {
public:
    static SettingsStore& Store();
    // The store is not owned and must outlive its use. nullptr: back to a private in-memory
    // store, emptied.
    static void Use(SettingsStore* store);

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int32_t GetInt(std::string_view key, int32_t d = 0) { return Store().GetInt(key, d); }
    static std::string GetString(std::string_view key, std::string_view d = {}) {
        return Store().GetString(key, d);
    }
    static void SetInt(std::string_view key, int32_t v) { Store().SetInt(key, v); }
    static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Flush() { return Store().Flush(); }
    // Keeps the changes made during its lifetime to the running game's store together.
    class Group : public SettingsGroup {
    public:
        Group() : SettingsGroup(Store()) {}
    };
};

} // namespace engine
