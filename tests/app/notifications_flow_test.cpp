// The reminder through the real first scene and the program's commands: each start schedules it
// in the file beside the settings store, it survives the process, `blockpark notifications` lists
// it, and a start from a tap on it is reported once.
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Time.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#ifdef BLOCKPARK_HAS_SQLITE
#include <sqlite3.h>
#endif
#include <string>
#include <vector>

namespace bp::testing {
namespace {

#ifdef BLOCKPARK_HAS_SQLITE

using engine::Clock;
using nlohmann::json;

// Without --store there is no data folder to look in.
int Listing(int argc, char** argv) {
    return app::NotificationsCommand(argc, argv, "");
}

struct NotificationsFlowTest : ::testing::Test {
    engine::test::TempDir dir;
    std::string store = dir / "settings.db";

    void TearDown() override { Clock::UseSystem(); }

    // `blockpark sim --store FILE [extra]` on a script; the dumps it printed.
    std::vector<json> Sim(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(dir / "script") << script;
        std::vector<std::string> args = {"sim", "--store", store, dir / "script"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = engine::test::RunCommand(app::SimCommand, args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        std::vector<json> dumps;
        std::istringstream lines(r.Out);
        for (std::string line; std::getline(lines, line);)
            dumps.push_back(json::parse(line));
        return dumps;
    }
    std::string List() {
        auto r =
            engine::test::RunCommand(Listing, std::vector<std::string>{"notifications", "--store", store});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return r.Out;
    }
};

int PushEnters(const json& dump) {
    int n = 0;
    for (const auto& e : dump["analytics"])
        n += e == "design:push:enter";
    return n;
}

TEST_F(NotificationsFlowTest, TheReminderSurvivesTheProcessAndATapOnItIsReportedOnce) {
    EXPECT_EQ(List(), "no reminder pending\n");

    Clock::SetFixed({2026, 3, 10, 9, 30, 0});
    std::vector<json> first = Sim("dump\n");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0]["notifications"].size(), 1u);
    EXPECT_EQ(first[0]["notifications"][0]["fire"], "2026-03-11 12:00:00");
    EXPECT_EQ(PushEnters(first[0]), 0);
    const std::string title = first[0]["notifications"][0]["title"];
    EXPECT_EQ(List().rfind("2026-03-11 12:00:00  " + title + "  ", 0), 0u) << List();

    // The evening after: opened from the reminder, which the start replaces.
    Clock::SetFixed({2026, 3, 10, 20, 0, 0});
    std::vector<json> second = Sim("dump\nrestart\nframes 1\ndump\n", {"--from-notification"});
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(PushEnters(second[0]), 1);
    ASSERT_EQ(second[0]["notifications"].size(), 1u);
    EXPECT_EQ(second[0]["notifications"][0]["fire"], "2026-03-12 12:00:00");
    EXPECT_EQ(PushEnters(second[1]), 0) << "a later start is not opened from the reminder";
    EXPECT_EQ(second[1]["notifications"].size(), 1u);

    // Past its time the reminder is no longer pending.
    Clock::SetFixed({2026, 3, 12, 12, 0, 1});
    EXPECT_EQ(List(), "no reminder pending\n");
}

TEST_F(NotificationsFlowTest, TheListingTakesOnlyItsOptions) {
    auto r = engine::test::RunCommand(Listing, std::vector<std::string>{"notifications", "--bogus"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("unknown argument '--bogus'"), std::string::npos);
    r = engine::test::RunCommand(Listing, std::vector<std::string>{"notifications"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("--store FILE"), std::string::npos);
    r = engine::test::RunCommand(Listing, std::vector<std::string>{"notifications", "--store", ""});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("--store takes a file name"), std::string::npos) << r.Err;
}

// A notification file of another schema is not ours: the listing says so instead of "no reminder
// pending", and leaves the file as it was.
TEST_F(NotificationsFlowTest, AFileOfAnotherSchemaIsSaidNotToBeANotificationFile) {
    const std::string path = dir / "notifications.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notifications (id INTEGER PRIMARY KEY, body TEXT)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto r = engine::test::RunCommand(Listing, std::vector<std::string>{"notifications", "--store", store});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("is not a notification file"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out.find("no reminder pending"), std::string::npos) << r.Out;
}

#endif

} // namespace
} // namespace bp::testing
