/*
 * Works out where the player's data is kept and where fonts are found. The DataDirectory without
 * arguments reads the environment and passes it to the other, which decides from its arguments
 * alone; an empty result means no usable place.
 */
#include "platform/desktop/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace bp::platform {

namespace fs = std::filesystem;

std::string DataDirectory(const char* xdgDataHome, const char* home) {
    // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "blockpark").string();
    if (home && home[0] == '/') return (fs::path(home) / ".local" / "share" / "blockpark").string();
    return {};
}

std::string DataDirectory() {
    const char* home = std::getenv("HOME");
    // A missing or relative HOME is replaced by the home directory in the user's passwd entry, if
    // there is one.
    if (!home || home[0] != '/') {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return DataDirectory(std::getenv("XDG_DATA_HOME"), home);
}

std::string ExecutableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string FindFont(const std::string& name) {
    std::error_code ec;
    fs::path beside = fs::path(ExecutableDirectory()) / "fonts" / name;
    // A font beside the program wins over the build's font directory.
    if (fs::is_regular_file(beside, ec)) return beside.string();
#ifdef BLOCKPARK_FONT_DIR
    fs::path system = fs::path(BLOCKPARK_FONT_DIR) / name;
    if (fs::is_regular_file(system, ec)) return system.string();
#endif
    return {};
}

} // namespace bp::platform
