#include "app/desktop/UserStore.h"

#include "engine/core/Log.h"
#include "platform/desktop/Paths.h"

#include <filesystem>
#include <string>

namespace bp::app {

std::unique_ptr<engine::SettingsStore> OpenUserStore() {
    std::string dir = platform::DataDirectory();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (dir.empty() || ec) {
        engine::Log::Warning("No data directory (" + (dir.empty() ? std::string("no home") : ec.message()) +
                             "): settings are kept for this session only");
        return engine::MakeMemorySettingsStore();
    }
    return engine::OpenSqliteSettingsStore((std::filesystem::path(dir) / "settings.db").string());
}

} // namespace bp::app
