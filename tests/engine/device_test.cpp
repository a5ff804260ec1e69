// Device information, vibration, opening a URL and starting a program without a shell.

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Exercises the static Device interface: information is set and read back, while vibration and URL
// calls are routed to backends that record what they receive. Without an installed opener, OpenURL
// falls to the default one, which the later tests observe through a replaced PATH and a fake
// program reporting over a FIFO. Backends, PATH and environment variables are process-wide, so
// they are restored after use. This URL holds a space, a semicolon, an ampersand and a command
// substitution, all of which a shell would interpret, so it arrives unchanged only if no shell
// parses it.
const std::string kHostileUrl = "https://x/?a=1;rm -rf ~&b=$(id)";

class DeviceTest : public ::testing::Test {
protected:
    // Device state outlives a test. Empty functions remove the installed backends and bring back
    // the default opener; the vibration count is not reset here.
    void TearDown() override {
        Device::SetInfo(DeviceInfo{});
        Device::SetUrlOpener({});
        Device::SetVibrationBackend({});
        Device::SetVibrationPatternBackend({});
    }
};

TEST_F(DeviceTest, DefaultsDescribeADesktopPhoneScreen) {
    const DeviceInfo& info = Device::Info();
    EXPECT_EQ(info.Kind, Platform::Desktop);
    EXPECT_EQ(info.ScreenWidth, 720);
    EXPECT_EQ(info.ScreenHeight, 1280);
}

TEST_F(DeviceTest, SetInfoRoundTrips) {
    DeviceInfo info;
    info.Model = "iPad8,1";
    info.ScreenWidth = 1668;
    info.ScreenHeight = 2388;
    info.Dpi = 264.f;
    info.Kind = Platform::Ios;
    Device::SetInfo(info);
    EXPECT_EQ(Device::Info().Model, "iPad8,1");
    EXPECT_EQ(Device::Info().ScreenWidth, 1668);
    EXPECT_EQ(Device::Info().ScreenHeight, 2388);
    EXPECT_FLOAT_EQ(Device::Info().Dpi, 264.f);
    EXPECT_EQ(Device::Info().Kind, Platform::Ios);

    // Replaces only the two dimensions; the model set earlier must survive.
    Device::SetScreenSize(1080, 1920);
    EXPECT_EQ(Device::Info().ScreenWidth, 1080);
    EXPECT_EQ(Device::Info().ScreenHeight, 1920);
    EXPECT_EQ(Device::Info().Model, "iPad8,1");
}

TEST_F(DeviceTest, PlatformNames) {
    // These are C strings, so the text is compared and not the pointers.
    EXPECT_STREQ(PlatformName(Platform::Desktop), "desktop");
    EXPECT_STREQ(PlatformName(Platform::Web), "web");
    EXPECT_STREQ(PlatformName(Platform::Android), "android");
    EXPECT_STREQ(PlatformName(Platform::Ios), "ios");
}

TEST_F(DeviceTest, VibrateCallsTheInstalledBackendAndOtherwiseDoesNothing) {
    Device::Vibrate(); // no backend: nothing happens
    int buzzes = 0;
    Device::SetVibrationBackend([&] { ++buzzes; });
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(buzzes, 2);
    Device::SetVibrationBackend({});
    Device::Vibrate();
    EXPECT_EQ(buzzes, 2);
}

TEST_F(DeviceTest, EveryVibrationHandedToThePlatformIsCountedWithOrWithoutABackend) {
    // Earlier tests may have vibrated and TearDown keeps the count, so it has to start from zero
    // here.
    Device::ResetVibrations();
    Device::VibratePattern({15, 30}); // no backend: nothing plays, but the platform was asked
    EXPECT_EQ(Device::VibrationCount(), 1);
    EXPECT_EQ(Device::LastVibration(), (std::vector<int64_t>{15, 30}));
    Device::VibratePattern({}); // not a vibration
    EXPECT_EQ(Device::VibrationCount(), 1);
    Device::SetVibrationBackend([] {});
    Device::Vibrate();
    EXPECT_EQ(Device::VibrationCount(), 2);
    // A plain Vibrate is recorded as an empty pattern, which replaces {15, 30} and tells the two
    // kinds apart.
    EXPECT_TRUE(Device::LastVibration().empty());
    Device::ResetVibrations();
    EXPECT_EQ(Device::VibrationCount(), 0);
}

TEST_F(DeviceTest, APatternReachesThePatternBackendWholeAndAnEmptyOneDoesNot) {
    Device::VibratePattern({15, 30}); // no backend: nothing happens
    std::vector<std::vector<int64_t>> played;
    Device::SetVibrationPatternBackend([&](const std::vector<int64_t>& p) { played.push_back(p); });
    Device::VibratePattern({15, 30});
    Device::VibratePattern({});
    Device::VibratePattern({0, 100, 50, 100});
    // Each pattern arrives in a single call with its timings together; neither the one played
    // before installation nor the empty one appears.
    EXPECT_EQ(played, (std::vector<std::vector<int64_t>>{{15, 30}, {0, 100, 50, 100}}));
}

TEST_F(DeviceTest, OpenUrlGivesTheInstalledOpenerTheUrlUnchanged) {
    std::vector<std::string> opened;
    Device::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Device::OpenURL(kHostileUrl));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kHostileUrl);

    // The opener's own answer becomes the result of OpenURL.
    Device::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Device::OpenURL("https://example.org/"));
}

#ifdef __EMSCRIPTEN__
// A page in a browser has no programs to start; the web frontend opens links through the browser.
TEST_F(DeviceTest, APageStartsNoProgramAndTheDefaultOpenerOpensNothing) {
    EXPECT_FALSE(Device::Spawn({"/bin/true"}));
    EXPECT_FALSE(Device::OpenURL("https://example.org/"));
}
#else
TEST_F(DeviceTest, SpawnAnswersWhetherTheProgramStarted) {
    EXPECT_TRUE(Device::Spawn({"/bin/true"}));
    EXPECT_TRUE(Device::Spawn({"true"})); // found on PATH
    LogCapture log;
    // A program that cannot be executed must be reported to the caller, not just fail unseen in a
    // child process.
    EXPECT_FALSE(Device::Spawn({"/nonexistent/blockpark-no-such-program"}));
    EXPECT_FALSE(Device::Spawn({"blockpark-no-such-program-on-path"}));
    EXPECT_FALSE(Device::Spawn({}));
    EXPECT_FALSE(Device::Spawn({""}));
    // The explicit length 3 keeps the NUL inside the string. Program arguments end at the first
    // NUL, so this one would arrive as "a"; Spawn refuses it instead.
    EXPECT_FALSE(Device::Spawn({"/bin/true", std::string("a\0b", 3)}));
    EXPECT_TRUE(log.Contains("blockpark-no-such-program", LogLevel::Warning));
}

#endif

#ifndef __EMSCRIPTEN__
// Puts a fake program first on PATH for the life of the object.
class PathOverride {
public:
    explicit PathOverride(const std::string& dir) {
        const char* old = std::getenv("PATH");
        m_hadPath = old != nullptr;
        // Copied before setenv, which may invalidate the pointer returned by getenv.
        if (old) m_oldPath = old;
        setenv("PATH", (dir + ":" + m_oldPath).c_str(), 1);
    }
    ~PathOverride() {
        // An unset PATH is not the same as an empty one, so the flag decides between restoring and
        // removing it.
        if (m_hadPath)
            setenv("PATH", m_oldPath.c_str(), 1);
        else
            unsetenv("PATH");
    }
    // A copy would restore PATH a second time, possibly while another override is in force.
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

private:
    bool m_hadPath = false;
    std::string m_oldPath;
};

// Reads everything a writer puts into a FIFO; the poll timeout only guards against a writer that
// never comes.
std::string ReadFifo(const std::string& fifo) {
    // Opening a FIFO for reading normally blocks until a writer opens it; O_NONBLOCK returns at
    // once and leaves the waiting to poll, which has a time limit.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return "open failed";
    std::string text;
    for (;;) {
        pollfd poller{fd, POLLIN, 0};
        const int ready = poll(&poller, 1, 30000);
        if (ready < 0 && errno == EINTR) continue;
        // Zero is the 30 s timeout and a negative value an error; either way the text read so far
        // is returned.
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // Output may come in several pieces, so each is appended and the loop goes on. Zero bytes
        // means end of file, while EAGAIN and EINTR only mean trying again.
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break; // the writer has closed its end
    }
    close(fd);
    return text;
}

TEST_F(DeviceTest, TheDefaultOpenerStartsXdgOpenWithTheUrlAsOneArgument) {
    TempDir dir;
    const std::string fifo = dir / "arguments";
    // The FIFO must exist before the script runs, or its redirection would create an ordinary
    // file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The fake prints its argument count and then each argument in angle brackets, so a split URL
    // would show as a higher count and several bracketed lines.
    const std::string fake = dir.Write(
        "bin/xdg-open", "#!/bin/sh\n"
                        "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; } "
                        "> \"$BLOCKPARK_TEST_FIFO\"\n");
    // Without the execute permission the file could not be started as a program.
    fs::permissions(fake, fs::perms::owner_all);
    // The started program inherits the environment, so this has to be set before OpenURL.
    setenv("BLOCKPARK_TEST_FIFO", fifo.c_str(), 1);
    PathOverride path(dir / "bin");

    // The script blocks at its redirection until ReadFifo opens the reading end, so OpenURL must
    // return without waiting for the program to finish.
    ASSERT_TRUE(Device::OpenURL(kHostileUrl));
    EXPECT_EQ(ReadFifo(fifo), "1\n<" + kHostileUrl + ">\n");
    unsetenv("BLOCKPARK_TEST_FIFO");
}

#endif

TEST_F(DeviceTest, TheDefaultOpenerAnswersFalseWithoutXdgOpen) {
    TempDir dir;
    const char* old = std::getenv("PATH");
    const std::string oldPath = old ? old : "";
    setenv("PATH", dir.Path().c_str(), 1); // an empty folder: no xdg-open anywhere
    // The answer is kept and checked only after PATH is back, so a failed check cannot leave the
    // empty folder in place.
    const bool opened = Device::OpenURL("https://example.org/");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(opened);
}

TEST_F(DeviceTest, TheDefaultOpenerRefusesWhatIsNotAWebOrMailLink) {
    LogCapture log;
    // Covers a local file scheme, text that a program would read as an option, an empty string, a
    // script scheme and a bare path. The warning must quote the refused text.
    for (const char* url :
         {"file:///etc/passwd", "--help", "", "javascript:alert(1)", "/home/user/file.txt"}) {
        EXPECT_FALSE(Device::OpenURL(url)) << url;
    }
    EXPECT_TRUE(log.Contains("file:///etc/passwd", LogLevel::Warning));
}

} // namespace
} // namespace engine
