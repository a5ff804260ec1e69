#include "engine/store/DocumentSettingsStore.h"

#include "engine/core/Log.h"
#include "engine/resources/Json.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

DocumentSettingsStore::DocumentSettingsStore(DocumentStorage storage) : m_storage(std::move(storage)) {
    Load();
}

std::string DocumentSettingsStore::Serialize(const MemorySettingsStore& entries) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : entries.Map()) {
        if (const int32_t* number = std::get_if<int32_t>(&value))
            document[key] = *number;
        else
            document[key] = std::get<std::string>(value);
    }
    // A string that is not valid UTF-8 has its bad bytes replaced rather than failing the write.
    return DumpJson(document);
}

bool DocumentSettingsStore::Parse(const std::string& document, MemorySettingsStore& into, int& skipped) {
    skipped = 0;
    nlohmann::json parsed = nlohmann::json::parse(document, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    for (const auto& [key, value] : parsed.items()) {
        // Checked at 64 bits before narrowing: 2147483648 does not fit and is counted as skipped,
        // as is 1.0, which the parser holds as a float.
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int32_t>::max())
            into.SetInt(key, int32_t(value.get<int64_t>()));
        else if (value.is_string())
            into.SetString(key, value.get<std::string>());
        else
            ++skipped;
    }
    return true;
}

void DocumentSettingsStore::Load() {
    std::optional<std::string> document = m_storage.Read ? m_storage.Read() : std::nullopt;
    if (!document || document->empty()) return;
    int skipped = 0;
    MemorySettingsStore loaded;
    if (!Parse(*document, loaded, skipped)) {
        // Handed over now, because the next successful Save replaces the stored text.
        if (m_storage.SetAside) m_storage.SetAside(*document);
        Log::Warning("The stored settings are not readable (" + std::to_string(document->size()) +
                     " bytes, kept aside): starting from defaults");
        return;
    }
    if (skipped > 0)
        Log::Warning("The stored settings hold " + std::to_string(skipped) +
                     " entries that are neither an integer nor a text: skipped");
    m_cache = std::move(loaded);
}

void DocumentSettingsStore::Save() {
    if (m_groupDepth > 0) {
        m_heldBack = true;
        return;
    }
    const bool written = m_storage.Write && m_storage.Write(Serialize(m_cache));
    // One line when the place starts refusing, none for each later refusal; the next write that
    // goes through carries every value again, since the document is whole.
    if (!written && !m_writeFailing)
        Log::Warning("The settings storage refused a write (full or switched off): settings are kept in "
                     "memory until it takes them again");
    m_writeFailing = !written;
}

void DocumentSettingsStore::EndGroup() {
    if (m_groupDepth == 0 || --m_groupDepth > 0 || !m_heldBack) return;
    m_heldBack = false;
    Save();
}

void DocumentSettingsStore::SetInt(std::string_view key, int32_t value) {
    m_cache.SetInt(key, value);
    Save();
}

void DocumentSettingsStore::SetString(std::string_view key, std::string_view value) {
    m_cache.SetString(key, value);
    Save();
}

void DocumentSettingsStore::DeleteKey(std::string_view key) {
    // An absent key leaves the document as it is, which saves a write.
    if (!m_cache.HasKey(key)) return;
    m_cache.DeleteKey(key);
    Save();
}

void DocumentSettingsStore::DeleteAll() {
    m_cache.DeleteAll();
    Save();
}

} // namespace engine
