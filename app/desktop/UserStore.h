#pragma once
// The player's settings store on the desktop: settings.db in the user's data directory, created
// when missing; an in-memory store for the session when there is no such directory.

#include "engine/store/SettingsStore.h"

#include <memory>

namespace bp::app {

std::unique_ptr<engine::SettingsStore> OpenUserStore();

} // namespace bp::app
