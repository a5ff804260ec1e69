#include "engine/store/FileAside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

} // namespace

std::string MoveFileAside(const std::string& path, std::string& error) {
    std::string aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    std::error_code ignored;
    if (ec && fs::exists(path, ignored)) {
        error = "could not be moved to '" + aside + "': " + ec.message();
        return {};
    }
    // The journal files belong to the damaged database: left behind, SQLite would replay them into
    // the new, empty one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
        if (fs::exists(path + suffix, ignored)) fs::remove(path + suffix, ignored);
    }
    return aside;
}

} // namespace engine
