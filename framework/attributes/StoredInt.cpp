#include "framework/attributes/StoredInt.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/store/SettingsStore.h"

#include <string>

namespace bp {

int32_t ReadStoredInt(std::string_view key, int32_t fallback, int32_t min, int32_t max) {
    using Limits = std::numeric_limits<int32_t>;
    if (!engine::Settings::HasKey(key)) return fallback;
    // Two different defaults tell an integer from a text without a type query.
    const int32_t value = engine::Settings::GetInt(key, 0);
    const bool number = value != 0 || engine::Settings::GetInt(key, 1) == 0;
    if (number && value >= min && value <= max) return value;
    std::string held =
        number ? std::to_string(value)
               : "the text \"" + engine::ValidUtf8(engine::Settings::GetString(key).substr(0, 40)) + "\"";
    std::string range = "a whole number";
    if (min != Limits::min()) range += " from " + std::to_string(min);
    if (max != Limits::max()) range += (min != Limits::min() ? " to " : " up to ") + std::to_string(max);
    engine::Log::Warning("settings: " + std::string(key) + " holds " + held + ", not " + range + "; using " +
                         std::to_string(fallback));
    return fallback;
}

} // namespace bp
