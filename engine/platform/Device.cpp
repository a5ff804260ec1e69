#include "engine/platform/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"

#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;
#endif

namespace engine {

namespace {

struct DeviceState {
    DeviceInfo info;
    std::function<void()> vibrate;
    std::function<void(const std::vector<int64_t>&)> vibratePattern;
    int vibrations = 0;
    std::vector<int64_t> lastVibration;
    std::function<bool(const std::string&)> openUrl;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The desktop opener hands the URL to xdg-open, which would open whatever it is given (a local
// file, any registered scheme handler) and reads a leading "-" as an option; URLs may come from
// remote configuration, so only web and mail links go through.
bool OpenWithSystem(const std::string& url) {
    if (!Device::IsWebLink(url)) {
        Log::Warning("device: not opening '" + url + "': only http, https and mailto links are opened");
        return false;
    }
    return Device::Spawn({"xdg-open", url});
}

} // namespace

const char* PlatformName(Platform platform) {
    switch (platform) {
    case Platform::Desktop:
        return "desktop";
    case Platform::Web:
        return "web";
    case Platform::Android:
        return "android";
    case Platform::Ios:
        return "ios";
    }
    return "desktop";
}

const DeviceInfo& Device::Info() {
    return State().info;
}

void Device::SetInfo(const DeviceInfo& info) {
    State().info = info;
    Redraw::Request(); // the screen's size or safe area may have changed
}

void Device::SetScreenSize(int width, int height) {
    DeviceInfo& info = State().info;
    if (info.ScreenWidth == width && info.ScreenHeight == height) return;
    info.ScreenWidth = width;
    info.ScreenHeight = height;
    Redraw::Request();
}

void Device::Vibrate() {
    State().vibrations++;
    State().lastVibration.clear();
    if (const auto& backend = State().vibrate) backend();
}

void Device::SetVibrationBackend(std::function<void()> backend) {
    State().vibrate = std::move(backend);
}

void Device::VibratePattern(const std::vector<int64_t>& pattern) {
    if (pattern.empty()) return;
    State().vibrations++;
    State().lastVibration = pattern;
    if (const auto& backend = State().vibratePattern) backend(pattern);
}

void Device::SetVibrationPatternBackend(std::function<void(const std::vector<int64_t>&)> backend) {
    State().vibratePattern = std::move(backend);
}

int Device::VibrationCount() {
    return State().vibrations;
}

const std::vector<int64_t>& Device::LastVibration() {
    return State().lastVibration;
}

void Device::ResetVibrations() {
    State().vibrations = 0;
    State().lastVibration.clear();
}

bool Device::IsWebLink(const std::string& url) {
    return StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "mailto:");
}

bool Device::OpenURL(const std::string& url) {
    // Copied: an opener may install another opener while it runs.
    auto opener = State().openUrl;
    return opener ? opener(url) : OpenWithSystem(url);
}

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().openUrl = std::move(opener);
}

#if defined(__EMSCRIPTEN__)

bool Device::Spawn(const std::vector<std::string>& argv) {
    (void)argv;
    return false; // a browser page cannot start programs
}

#else

bool Device::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        // A NUL would silently cut the argument short: the program would get another one.
        if (arg.find('\0') != std::string::npos) return false;
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    // The child starts with an empty signal mask and default handlers, whatever the game has
    // blocked or ignored (SIGPIPE, for one).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    sigdelset(&signals, SIGKILL);
    sigdelset(&signals, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // glibc and musl report a failed exec (no such program, not executable) as the result.
    const int error = posix_spawnp(&pid, args[0], nullptr, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        Log::Warning("device: cannot start '" + argv[0] + "': " + std::strerror(error));
        return false;
    }
    // Reap the child when it ends, so it does not stay a zombie for the life of the game. It is
    // not waited for: a browser opener may run for as long as the browser does.
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until the game ends, which is harmless.
    }
    return true;
}

#endif

} // namespace engine
