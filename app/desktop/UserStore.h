#pragma once
// The player's settings store on the desktop: settings.db in the user's data directory, created
// when missing; an in-memory store for the session when there is no such directory. Scheduled
// notifications are kept beside it, in notifications.db.

#include "engine/store/SettingsStore.h"
#include "sdk/notifications/LocalNotifications.h"

#include <memory>
#include <string>

namespace bp::app {

std::unique_ptr<engine::SettingsStore> OpenUserStore();
std::shared_ptr<sdk::NotificationStore> OpenUserNotifications();
// The settings file's path, or empty when there is no data directory.
std::string UserStorePath();
// The user's data directory (empty when there is none).
std::string UserDataDirectory();

} // namespace bp::app
