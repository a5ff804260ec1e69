// Where the desktop game keeps its settings and finds its font.
#include "platform/desktop/Paths.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bp::platform {
namespace {

TEST(DataDirectoryTest, FollowsTheXdgRules) {
    struct Case {
        const char* Xdg;
        const char* Home;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/ann", "/data/blockpark"},
        {nullptr, "/home/ann", "/home/ann/.local/share/blockpark"},
        {"", "/home/ann", "/home/ann/.local/share/blockpark"},
        // A relative XDG_DATA_HOME is invalid and ignored, so a value cannot point into the
        // current directory.
        {"data", "/home/ann", "/home/ann/.local/share/blockpark"},
        {"../x", "/home/ann", "/home/ann/.local/share/blockpark"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDirectory(c.Xdg, c.Home), c.Expected) << (c.Xdg ? c.Xdg : "(unset)");
}

TEST(DataDirectoryTest, TheFontShipsBesideTheProgram) {
    std::string font = FindFont("DejaVuSans.ttf");
    ASSERT_FALSE(font.empty());
    EXPECT_EQ(std::filesystem::path(font).parent_path(),
              std::filesystem::path(ExecutableDirectory()) / "fonts");
    EXPECT_TRUE(FindFont("NoSuchFont.ttf").empty());
}

} // namespace
} // namespace bp::platform
