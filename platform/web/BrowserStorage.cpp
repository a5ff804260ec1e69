#include "platform/web/BrowserStorage.h"

#include <cstdlib>
#include <emscripten/emscripten.h>

namespace bp::platform {

namespace {

// Each call reaches localStorage afresh: it may be switched off, or throw when the page is
// sandboxed, and neither may stop the game.
// clang-format off
EM_JS(char*, bp_storage_read, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, bp_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0; // QuotaExceededError, SecurityError
    }
});
// clang-format on

} // namespace

engine::DocumentStorage LocalStorage(const std::string& key) {
    engine::DocumentStorage storage;
    storage.Read = [key]() -> std::optional<std::string> {
        char* text = bp_storage_read(key.c_str());
        if (!text) return std::nullopt;
        std::string copy(text);
        std::free(text);
        return copy;
    };
    storage.Write = [key](const std::string& document) {
        return bp_storage_write(key.c_str(), document.c_str()) != 0;
    };
    storage.SetAside = [key](const std::string& document) {
        bp_storage_write((key + ".unreadable").c_str(), document.c_str());
    };
    return storage;
}

std::unique_ptr<engine::SettingsStore> OpenBrowserSettingsStore(const std::string& key) {
    return std::make_unique<engine::DocumentSettingsStore>(LocalStorage(key));
}

} // namespace bp::platform
