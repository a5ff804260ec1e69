// The ad stand-ins' settings file: one that is not a regular file, or too large, is refused unread
// with one line and the defaults stay; entries naming no network are told in one line, however many.

#include "engine/core/Log.h"
#include "sdk/ads/HouseAds.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

using sdk::HouseAds;

size_t Warnings(const engine::LogCapture& log) {
    size_t n = 0;
    for (const engine::LogLine& line : log.Lines())
        n += line.Level == engine::LogLevel::Warning;
    return n;
}

class HouseAdsSettings : public ::testing::Test {
protected:
    void SetUp() override { HouseAds::Reset(); }
    void TearDown() override { HouseAds::Reset(); }
    engine::test::TempDir dir;
};

TEST_F(HouseAdsSettings, AFileThatIsNotARegularFileIsRefusedUnreadAndTheDefaultsStay) {
    const std::string fifo = dir / "fifo", zero = dir / "zero", random = dir / "random", big = dir / "big";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    std::filesystem::create_symlink("/dev/urandom", random);
    std::ofstream(big) << R"({"networks": {"admob": {"fill": 0.1}}})"
                       << std::string(HouseAds::kMaxSettingsFileBytes, ' ');
    struct Case {
        std::string path;
        const char* problem;
    };
    std::vector<Case> cases = {
        {zero, "is not a regular file"}, {random, "is not a regular file"}, {big, "is larger than"}};
#ifndef __EMSCRIPTEN__
    cases.push_back({fifo, "is not a regular file"}); // the browser's file system has no pipes
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HouseAds::Reset();
        engine::LogCapture log;
        HouseAds::LoadSettingsFile(c.path);
        EXPECT_EQ(Warnings(log), 1u);
        EXPECT_TRUE(log.Contains(c.path + " " + c.problem, engine::LogLevel::Warning));
        EXPECT_DOUBLE_EQ(HouseAds::Settings("admob").Fill, 0.9);
    }
    engine::LogCapture log;
    HouseAds::LoadSettingsFile(dir / "absent.json");
    EXPECT_EQ(Warnings(log), 0u) << "no file: the defaults, without a word";
}

TEST_F(HouseAdsSettings, ManyUnknownNetworksAreOneLineWithTheirCount) {
    std::string text = R"({"networks": {"admob": {"fill": 0.5})";
    for (int i = 0; i < 10000; ++i)
        text += ",\"net" + std::to_string(i) + "\": {}";
    text += "}}";
    engine::LogCapture log;
    HouseAds::LoadSettingsText(text, "ads.json");
    EXPECT_EQ(Warnings(log), 1u);
    EXPECT_TRUE(log.Contains("10000 entries name no network", engine::LogLevel::Warning));
    EXPECT_DOUBLE_EQ(HouseAds::Settings("admob").Fill, 0.5) << "the known network is still read";
}

} // namespace
