/*
 * Decides where the player's settings and scheduled notifications live. Both openers first have
 * the data directory made, then open a SQLite store there, or fall back to a memory store when
 * that fails.
 */
#include "app/desktop/UserStore.h"

#include "engine/core/Log.h"
#include "platform/desktop/Paths.h"
#include "sdk/notifications/SqliteNotificationStore.h"

#include <filesystem>
#include <string>

namespace bp::app {

std::string UserStorePath() {
    std::string dir = platform::DataDirectory();
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / "settings.db").string();
}

namespace {
// The data directory, created when missing; empty (logged) when there is none.
std::string DataFolder(const char* what) {
    std::string dir = platform::DataDirectory();
    std::error_code ec;
    // An existing directory is not an error here, and the error_code overload reports a failure
    // through ec instead of throwing, so it reaches the warning below.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (dir.empty() || ec) {
        engine::Log::Warning("No data directory (" + (dir.empty() ? std::string("no home") : ec.message()) +
                             "): " + what + " kept for this session only");
        return {};
    }
    return dir;
}
} // namespace

std::unique_ptr<engine::SettingsStore> OpenUserStore() {
    // Only the folder's emptiness is tested; UserStorePath asks for the directory again and does
    // not create it, so this call must come first.
    if (DataFolder("settings are").empty()) return engine::MakeMemorySettingsStore();
    return engine::OpenSqliteSettingsStore(UserStorePath());
}

std::shared_ptr<sdk::NotificationStore> OpenUserNotifications() {
    if (DataFolder("scheduled notifications are").empty()) return sdk::MakeMemoryNotificationStore();
    return std::make_shared<sdk::SqliteNotificationStore>(
        sdk::SqliteNotificationStore::BesideSettings(UserStorePath()));
}

std::string UserDataDirectory() {
    return platform::DataDirectory();
}

} // namespace bp::app
