#pragma once
// The settings store kept as one JSON document in a place that holds one text: the browser's
// localStorage on the web. Reads are answered from memory; every change writes the whole document
// again, so a change that returned is kept even when the tab is closed at once after it. A place
// that refuses a write (full, switched off) costs one log line and the game plays on from memory.

#include "engine/store/CachedSettingsStore.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct DocumentStorage {
    // The stored document, or nothing when there is none yet.
    std::function<std::optional<std::string>()> Read;
    // False when the place refused the text.
    std::function<bool(const std::string& document)> Write;
    // Keeps an unreadable document where a person can find it; may be empty.
    std::function<void(const std::string& document)> SetAside;
};

class DocumentSettingsStore final : public CachedSettingsStore {
public:
    explicit DocumentSettingsStore(DocumentStorage storage);

    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // A group's changes are written in one document when it ends.
    void BeginGroup() override { ++m_groupDepth; }
    void EndGroup() override;

    // False while the place refuses writes: the values then last only as long as the page.
    bool IsPersistent() const { return !m_writeFailing; }

    // The document form of a set of entries: one JSON object, integers as numbers, strings as
    // strings. Parse answers false for a text that is not such an object; members of other types
    // are skipped and counted.
    static std::string Serialize(const MemorySettingsStore& entries);
    static bool Parse(const std::string& document, MemorySettingsStore& into, int& skipped);

private:
    void Load();
    void Save();

    DocumentStorage m_storage;
    bool m_writeFailing = false;
    int m_groupDepth = 0;
    bool m_heldBack = false; // a change made in the open group is not written yet
};

} // namespace engine
