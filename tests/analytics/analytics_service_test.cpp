// The analytics service stand-in: the durable event file, remote values from a file arriving a
// moment after start, and the A/B group kept from the first start on.
#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/analytics/EventFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef BLOCKPARK_HAS_SQLITE
#include <sqlite3.h>
#endif

namespace bp {
namespace {

using sdk::AnalyticsEvent;
using sdk::AnalyticsSdk;
using sdk::EventFile;

// The analytics state is static, so it is reset on both sides of each test. The directory belongs
// to the fixture, and each test gets a fixture of its own.
struct ServiceTest : ::testing::Test {
    ServiceTest() { AnalyticsSdk::Reset(); }
    ~ServiceTest() override { AnalyticsSdk::Reset(); }
    // Each call opens the same path, so a second call reads what the first one stored. The check
    // is not fatal: on failure it prints the reason and the caller receives null.
    std::shared_ptr<EventFile> Open() {
        std::string why;
        auto file = EventFile::Open(dir / "events.db", why);
        EXPECT_TRUE(file) << why;
        return file;
    }
    engine::test::TempDir dir;
};

// The event file is SQLite's; a build without it (the browser) keeps events in memory.
struct EventFileTest : ServiceTest {
    // A skip raised in SetUp also keeps the test body from running, so the bodies need no check of
    // their own.
    void SetUp() override {
#ifndef BLOCKPARK_HAS_SQLITE
        GTEST_SKIP() << "this build has no SQLite: events stay in memory";
#endif
    }
};

// Texts the file's JSON must escape: a quote, a backslash, a line break, a control byte, Unicode.
constexpr const char* kEscaped = "say \"hi\" \\ to\n\x01 caf\u00e9";

TEST_F(EventFileTest, EveryEventIsStoredAsSentWhateverItsTexts) {
    {
        auto file = Open();
        AnalyticsSdk::SetEventSink(file);
        AnalyticsSdk::AddDesignEvent("homepage:enter");
        AnalyticsSdk::AddProgressionEvent(sdk::ProgressionStatus::Complete, "it's",
                                          "'); DROP TABLE events; --");
        AnalyticsSdk::AddResourceEvent(sdk::ResourceFlow::Sink, "gold", 300, "skin", "skin_12");
        AnalyticsSdk::AddDesignEvent(kEscaped);
        AnalyticsSdk::AddDesignEvent("");
        AnalyticsSdk::SetEventSink(nullptr);
    }
    auto file = Open(); // as a later run reads it
    const std::vector<AnalyticsEvent> all = file->Read(10, std::nullopt);
    ASSERT_EQ(all.size(), 5u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].Kind, AnalyticsSdk::Recorded()[i].Kind);
        EXPECT_EQ(all[i].Texts, AnalyticsSdk::Recorded()[i].Texts);
        EXPECT_EQ(all[i].Value, AnalyticsSdk::Recorded()[i].Value);
    }
    EXPECT_EQ(all[1].Texts[2], "'); DROP TABLE events; --");
    auto resources = file->Read(10, std::string("resource"));
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].Value, 300);
    auto latest = file->Read(2, std::nullopt);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].Texts, std::vector<std::string>{kEscaped}); // the latest two, oldest first
    EXPECT_EQ(latest[1].Texts, std::vector<std::string>{""});
    // Streamed one at a time, every event comes back as read whole.
    std::vector<AnalyticsEvent> streamed;
    std::string why;
    EXPECT_TRUE(file->Each([&](const AnalyticsEvent& e) { streamed.push_back(e); }, why)) << why;
    EXPECT_EQ(streamed, all);
    EXPECT_TRUE(file->Read(5, std::string("x' OR '1'='1")).empty());
}

TEST_F(EventFileTest, TheFileStaysSmallOverTenThousandEvents) {
    auto file = Open();
    for (int i = 0; i < 10000; ++i)
        file->Write({1.7e9 + i,
                     "progression",
                     {"complete", "continuePage2", std::to_string(i % 7), std::to_string(i)},
                     0});
    const auto size = std::filesystem::file_size(dir / "events.db");
    std::cout << "event file after 10000 events: " << size << " bytes, " << file->Count() << " rows\n";
    EXPECT_LT(size, 1024u * 1024u);
    // The count may stand a little above kKeepRows, by up to 50 rows here, so the limit does not
    // have to hold exactly after each write.
    EXPECT_LE(file->Count(), size_t(EventFile::kKeepRows + 50));
    // The newest are the ones kept.
    auto latest = file->Read(1, std::nullopt);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0].Texts.back(), "9999");
}

// A damaged file, or another program's database, is set aside once, and events are kept again
// from the next start on instead of a warning at every start.
TEST_F(EventFileTest, ADamagedOrForeignEventFileIsSetAsideAndANewOneStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"text",
         [](const std::string& path) {
             std::ofstream(path) << "not a database, just text that is long enough to be read as a header";
         }},
#ifdef BLOCKPARK_HAS_SQLITE
        {"another schema",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE events (id INTEGER PRIMARY KEY, what TEXT)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir folder;
        const std::string path = folder / "events.db";
        c.make(path);
        engine::LogCapture log;
        std::string why;
        auto file = EventFile::Open(path, why);
        ASSERT_TRUE(file) << why;
        EXPECT_TRUE(log.Contains("is damaged", engine::LogLevel::Warning));
        file->Write({1, "design", {"kept"}, 0});
        EXPECT_EQ(file->Count(), 1u);
        size_t asides = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            asides += entry.path().filename().string().rfind("events.db.damaged-", 0) == 0;
        EXPECT_EQ(asides, 1u);
        file.reset();
        engine::LogCapture again;
        EXPECT_TRUE(EventFile::Open(path, why));
        EXPECT_TRUE(again.Lines().empty()) << "the next start finds a good file";
    }
}

TEST_F(ServiceTest, RemoteValuesFromTheFileArriveAMomentAfterStart) {
    // The file mixes a number written as text with a plain number, and both are accepted.
    // "ad_config" is left out on purpose: a key that is missing keeps its default, as the last
    // check shows.
    std::ofstream(dir / "remote.json") << R"({"in_interval": "30", "show_ad": 0, "ad_inter": "u,a1"})";
    AnalyticsSdk::LoadRemoteFile(dir / "remote.json", 0.5);
    EXPECT_FALSE(AnalyticsSdk::IsRemoteConfigsReady());
    EXPECT_EQ(GAWrapper::InterstitialInterval(), 25);
    // The delay adds up over calls: 0.4 s is too short, and the next 0.1 s completes the 0.5 s.
    // Until then the getters return their defaults.
    AnalyticsSdk::Tick(0.4);
    EXPECT_FALSE(AnalyticsSdk::IsRemoteConfigsReady());
    AnalyticsSdk::Tick(0.1);
    EXPECT_TRUE(AnalyticsSdk::IsRemoteConfigsReady());
    EXPECT_EQ(GAWrapper::InterstitialInterval(), 30);
    EXPECT_FALSE(GAWrapper::ShowAd());
    EXPECT_EQ(GAWrapper::ad_inter(), "u,a1");
    EXPECT_EQ(GAWrapper::ad_config(), "a1,u");
}

TEST_F(ServiceTest, AMalformedRemoteFileLogsOneLineAndKeepsEveryDefault) {
    // The four texts fail in different ways: cut-off JSON, an array in place of an object, a
    // fraction for a whole number, and null for a text. Each round resets the service and
    // truncates the file, so no round sees values from the one before.
    for (const char* text :
         {"{\"in_interval\": 30", "[1, 2]", "{\"in_interval\": 2.5}", "{\"ad_inter\": null}"}) {
        AnalyticsSdk::Reset();
        std::ofstream(dir / "remote.json", std::ios::trunc) << text;
        engine::LogCapture log;
        AnalyticsSdk::LoadRemoteFile(dir / "remote.json", 0);
        AnalyticsSdk::Tick(1);
        EXPECT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_TRUE(log.Contains("every value keeps its default", engine::LogLevel::Warning)) << text;
        EXPECT_FALSE(AnalyticsSdk::IsRemoteConfigsReady()) << text;
        EXPECT_EQ(GAWrapper::InterstitialInterval(), 25) << text;
    }
}

// A remote file that is a device, a pipe or too large is refused unread: the start never waits
// for it nor fills memory with it.
TEST_F(ServiceTest, ARemoteFileThatIsNotARegularFileIsRefusedUnreadAndKeepsEveryDefault) {
    const std::string fifo = dir / "fifo", zero = dir / "zero", big = dir / "big";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    std::ofstream(big) << R"({"show_ad": 0})" << std::string(AnalyticsSdk::kMaxRemoteFileBytes, ' ');
    for (const std::string& path : {fifo, zero, big, std::string("/dev/urandom")}) {
        SCOPED_TRACE(path);
        AnalyticsSdk::Reset();
        engine::LogCapture log;
        AnalyticsSdk::LoadRemoteFile(path, 0);
        AnalyticsSdk::Tick(1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("every value keeps its default", engine::LogLevel::Warning));
        EXPECT_FALSE(AnalyticsSdk::IsRemoteConfigsReady());
        EXPECT_TRUE(GAWrapper::ShowAd());
    }
}

// The group is drawn once and kept: whatever the clock's milliseconds at later starts.
TEST_F(ServiceTest, TheGroupIsStoredAtTheFirstStartAndKept) {
    engine::World world;
    std::optional<bool> first;
    // Each round acts as a new start at a different millisecond, which would be free to draw
    // another group if the stored one were not used.
    for (int ms : {0, 137, 500, 999, 421}) {
        engine::Clock::SetFixed({2026, 5, 1, 12, 0, 1 + ms / 1000.0});
        engine::GameObject* obj = world.GetScene().CreateObject("GA");
        GAWrapper* ga = obj->AddComponent<GAWrapper>();
        // The key must exist as soon as the component has been added, before any frame runs.
        ASSERT_TRUE(engine::Settings::HasKey("AB_UseALevel"));
        const bool group = ga->ABTest->UseALevel.Value();
        if (!first) first = group;
        EXPECT_EQ(group, *first) << "start at " << ms << " ms";
        EXPECT_EQ(AnalyticsSdk::CustomDimension01(), group ? "level-a" : "level-b");
        // The frame lets the destroyed object go, so the next round begins without the previous
        // wrapper.
        engine::Destroy(obj);
        world.Frame();
    }
    // Writing the setting by hand shows that a later start takes its group from the store: 1 gives
    // "level-a" whatever was drawn before.
    engine::Settings::SetInt("AB_UseALevel", 1);
    world.GetScene().CreateObject("GA")->AddComponent<GAWrapper>();
    EXPECT_EQ(AnalyticsSdk::CustomDimension01(), "level-a");
    engine::Clock::UseSystem();
}

} // namespace
} // namespace bp
