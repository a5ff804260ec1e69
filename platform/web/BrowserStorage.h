#pragma once
// The browser's localStorage as the place of the settings document: one entry holds the whole
// document, another keeps a document that could not be read. A browser that refuses storage
// (private mode, switched off, full) answers a refused write; the store then plays from memory.

#include "engine/store/DocumentSettingsStore.h"

#include <memory>
#include <string>

namespace bp::platform {

engine::DocumentStorage LocalStorage(const std::string& key);

// The settings store of the game in the browser.
std::unique_ptr<engine::SettingsStore> OpenBrowserSettingsStore(const std::string& key);

} // namespace bp::platform
