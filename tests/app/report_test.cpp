// The designer's report: what each analytics event counts for, how one player's events become
// per-level figures and how players add up, and the command over real event files, good and bad.
#include "app/report/EventTally.h"
#include "app/report/LevelRows.h"
#include "app/report/PlayerFiles.h"
#include "app/report/ReportCommand.h"
#include "sdk/analytics/EventFile.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#ifdef BLOCKPARK_HAS_SQLITE
#include <sqlite3.h>
#endif

namespace bp::testing {
namespace {

using app::report::Classify;
using app::report::EventMeaning;
using app::report::LevelTotals;
using app::report::Tally;
using sdk::AnalyticsEvent;
using What = EventMeaning::What;

AnalyticsEvent Progress(std::vector<std::string> texts, double time = 0) {
    return {time, "progression", std::move(texts), 0};
}
AnalyticsEvent DesignEvent(const std::string& id, double time = 0) {
    return {time, "design", {id}, 0};
}

TEST(ReportEvents, EachEventTheGameSendsCountsForWhatItSays) {
    struct Case {
        AnalyticsEvent Event;
        What Kind;
        int Level;
    };
    const std::vector<Case> cases = {
        {Progress({"start", "game", "level", "7"}), What::Start, 7},
        {Progress({"complete", "game", "level", "7"}), What::Complete, 7},
        {Progress({"fail", "game", "level", "12"}), What::Fail, 12},
        {Progress({"start", "game", "level", "1000000"}), What::Start, 1000000},
        {Progress({"complete", "continuePage", "replay", "5"}), What::Reset, 5},
        {Progress({"complete", "skip_get", "click", "9"}), What::Skip, 9},
        {Progress({"fail", "ContinueGet_page", "life_video", "9"}), What::Revive, 9},
        {DesignEvent("hint:30"), What::Hint, 30},
        {DesignEvent("undo:31"), What::Undo, 31},
        // Known, and counted as nothing of a level.
        {Progress({"complete", "continuePage2", "2", "7"}), What::Other, 7},
        {Progress({"fail", "Continue_get", "no", "7"}), What::Other, 7},
        {Progress({"complete", "SkinGet_page", "10"}), What::Other, 10},
        {DesignEvent("homepage:enter"), What::Other, 0},
        {DesignEvent("push:enter"), What::Other, 0},
        {{0, "resource", {"source", "life", "Continue", "videoAd"}, 1}, What::Other, 0},
        // Not the game's: a kind, a page or a level number it never writes.
        {{0, "purchase", {"gems"}, 1}, What::Unknown, 0},
        {Progress({"start", "game", "level", "0"}), What::Unknown, 0},
        {Progress({"start", "game", "level", "1000001"}), What::Unknown, 0},
        {Progress({"start", "game", "level", "7x"}), What::Unknown, 0},
        {Progress({"begin", "game", "level", "7"}), What::Unknown, 0},
        {Progress({"complete", "lobby", "x", "7"}), What::Unknown, 0},
        {DesignEvent("hint:"), What::Unknown, 0},
        {DesignEvent("level:up"), What::Unknown, 0},
        {{0, "design", {"hint:3", "extra"}, 0}, What::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Event.ToString());
        const EventMeaning m = Classify(c.Event);
        EXPECT_EQ(m.Kind, c.Kind);
        if (c.Kind != What::Unknown) {
            EXPECT_EQ(m.Level, c.Level);
        }
    }
}

TEST(ReportEvents, AdsNameTheirFormatAndNetworkAndWhetherTheVideoWasWatched) {
    struct Case {
        std::string Id;
        bool Known;
        std::string Format, Network;
        bool Watched;
    };
    const std::vector<Case> cases = {
        {"ad:banner:admob", true, "banner", "admob", false},
        {"ad:interstitial:uad", true, "interstitial", "uad", false},
        {"ad:rewarded:fbad:SkipReward", true, "rewarded", "fbad", false},
        {"ad:rewarded:fbad:SkipReward:watched", true, "rewarded", "fbad", true},
        {"ad:banner:admob:watched", false, "", "", false},
        {"ad:rewarded:fbad:SkipReward:seen", false, "", "", false},
        {"ad:popup:admob", false, "", "", false},
        {"ad:banner:", false, "", "", false},
        {"ad:banner", false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        const EventMeaning m = Classify(DesignEvent(c.Id));
        EXPECT_EQ(m.Kind == What::Ad, c.Known);
        EXPECT_EQ(m.Kind == What::Unknown, !c.Known);
        EXPECT_EQ(m.Format, c.Format);
        EXPECT_EQ(m.Network, c.Network);
        EXPECT_EQ(m.Watched, c.Watched);
    }
}

// One player's session: level 1 won at once, level 2 lost, reset, revived, hinted, undone and
// won, level 3 skipped, level 4 started and left.
std::vector<AnalyticsEvent> Session() {
    return {
        Progress({"start", "game", "level", "1"}, 100),
        DesignEvent("ad:banner:admob", 101),
        Progress({"complete", "game", "level", "1"}, 110),
        Progress({"start", "game", "level", "2"}, 120),
        Progress({"fail", "game", "level", "2"}, 130),
        DesignEvent("ad:rewarded:uad:ReviveReward:watched", 131),
        Progress({"fail", "ContinueGet_page", "life_video", "2"}, 136),
        Progress({"complete", "continuePage", "replay", "2"}, 140),
        Progress({"start", "game", "level", "2"}, 140),
        DesignEvent("hint:2", 150),
        DesignEvent("undo:2", 151),
        Progress({"complete", "game", "level", "2"}, 180),
        DesignEvent("ad:interstitial:admob", 181),
        Progress({"start", "game", "level", "3"}, 190),
        DesignEvent("ad:rewarded:admob:SkipReward", 195),
        DesignEvent("ad:rewarded:admob:SkipReward:watched", 200),
        Progress({"complete", "skip_get", "click", "3"}, 201),
        Progress({"start", "game", "level", "4"}, 202),
    };
}

Tally TallyOf(const std::vector<std::vector<AnalyticsEvent>>& players) {
    Tally t;
    for (const auto& events : players) {
        t.BeginPlayer();
        for (const AnalyticsEvent& e : events)
            t.Add(e);
        t.EndPlayer();
    }
    return t;
}

TEST(ReportTally, OnePlayersEventsBecomeEachLevelsFigures) {
    const Tally t = TallyOf({Session()});
    ASSERT_EQ(t.Levels().size(), 4u);
    const LevelTotals& two = t.Levels().at(2);
    EXPECT_EQ(two.PlayersStarted, 1);
    EXPECT_EQ(two.PlayersCompleted, 1);
    EXPECT_EQ(two.Attempts, 2);
    EXPECT_EQ(two.Fails, 1);
    EXPECT_EQ(two.Resets, 1);
    EXPECT_EQ(two.Revives, 1);
    EXPECT_EQ(two.Hints, 1);
    EXPECT_EQ(two.Undos, 1);
    EXPECT_DOUBLE_EQ(two.Pain(), 2.0);
    // From the first start of the level to its win, the retry included: 60 s.
    EXPECT_NEAR(two.CompleteSeconds.Quantile(0.5), 60, 0.6);
    // The ad after the win still counts for level 2: level 3 has not started yet.
    EXPECT_EQ(two.AdsShown, 2);
    EXPECT_EQ(two.RewardedWatched, 1);
    const LevelTotals& three = t.Levels().at(3);
    EXPECT_EQ(three.Skips, 1);
    EXPECT_EQ(three.PlayersCompleted, 0);
    EXPECT_EQ(three.PlayersLost(), 0) << "a skip is not a stop";
    EXPECT_EQ(three.RewardedWatched, 1) << "a video closed early is shown, not watched";
    EXPECT_EQ(three.AdsShown, 2);
    EXPECT_EQ(t.Levels().at(4).PlayersLost(), 1);
    EXPECT_LT(t.Levels().at(4).Pain(), 0) << "nobody won it";
    EXPECT_EQ(t.AdImpressions().at({"rewarded", "admob"}), 2);
    EXPECT_EQ(t.AdImpressions().at({"banner", "admob"}), 1);
}

TEST(ReportTally, PlayersCountOncePerLevelAndTalliesReadApartAddUpToOne) {
    // A player whose file lost the level's start still started it; a second win is not a second
    // player, nor a second time.
    std::vector<AnalyticsEvent> late = {
        Progress({"fail", "game", "level", "2"}, 5), Progress({"complete", "game", "level", "2"}, 9),
        Progress({"start", "game", "level", "2"}, 10), Progress({"complete", "game", "level", "2"}, 20)};
    const std::vector<std::vector<AnalyticsEvent>> players = {Session(), late, Session()};
    const Tally all = TallyOf(players);
    EXPECT_EQ(all.Players(), 3);
    const LevelTotals& two = all.Levels().at(2);
    EXPECT_EQ(two.PlayersStarted, 3);
    EXPECT_EQ(two.PlayersCompleted, 3);
    EXPECT_EQ(two.Completions, 4);
    EXPECT_EQ(two.CompleteSeconds.Count(), 2) << "the late file's win has no start to time from";

    Tally merged = TallyOf({players[0]});
    merged.Merge(TallyOf({players[1], players[2]}));
    std::vector<std::string> unmeasured;
    EXPECT_EQ(LevelsJson(JoinMeasures(merged, "/nowhere", unmeasured)).dump(),
              LevelsJson(JoinMeasures(all, "/nowhere", unmeasured)).dump());
}

TEST(ReportTally, TimeQuantilesStayWithinHalfAPerCent) {
    app::report::SecondsHistogram h;
    for (int s = 1; s <= 1000; ++s)
        h.Add(s);
    h.Add(-5); // a clock set back says nothing
    EXPECT_EQ(h.Count(), 1000);
    EXPECT_NEAR(h.Quantile(0.5), 500, 500 * 0.006);
    EXPECT_NEAR(h.Quantile(0.25), 250, 250 * 0.006);
    EXPECT_NEAR(h.Quantile(0.75), 750, 750 * 0.006);
    EXPECT_NEAR(h.Quantile(1.0), 1000, 1000 * 0.006);
}

TEST(ReportRows, TheWorstDropOffIsTheMostPlayersStoppedThenTheLargerShare) {
    std::vector<app::report::LevelRow> rows(12);
    for (int i = 0; i < 12; ++i) {
        rows[size_t(i)].Level = i + 1;
        rows[size_t(i)].Players.PlayersStarted = 100;
        rows[size_t(i)].Players.PlayersPassed = 100 - i; // level n loses n - 1
    }
    rows[4].Players.PlayersStarted = 50; // 4 of 50 stop: more than level 5's share of 100
    rows[4].Players.PlayersPassed = 46;
    rows[5].Players.PlayersPassed = 96; // 4 of 100
    const auto worst = app::report::WorstDropOff(rows, 10);
    ASSERT_EQ(worst.size(), 10u);
    std::vector<int> levels;
    levels.reserve(worst.size());
    for (const auto* row : worst)
        levels.push_back(row->Level);
    EXPECT_EQ(levels, (std::vector<int>{12, 11, 10, 9, 8, 7, 5, 6, 4, 3}));
}

#ifdef BLOCKPARK_HAS_SQLITE

using engine::test::CommandResult;
using engine::test::TempDir;

void WriteEvents(const std::string& dir, const std::vector<AnalyticsEvent>& events) {
    std::filesystem::create_directories(dir);
    std::string why;
    auto file = sdk::EventFile::Open(dir + "/events.db", why);
    ASSERT_TRUE(file) << why;
    for (const AnalyticsEvent& e : events)
        file->Write(e);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

CommandResult Report(std::vector<std::string> args) {
    args.insert(args.begin(), "report");
    return engine::test::RunCommand(app::ReportMain, std::move(args));
}

TEST(ReportCommand, BadInputIsOneClearLineEachAndTheRestIsReported) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    TempDir dir;
    WriteEvents(dir / "players/good", Session());
    WriteEvents(dir / "players/odd", {Progress({"start", "game", "level", "1"}, 1),
                                      {2, "purchase", {"<script>alert(1)</script>"}, 1},
                                      {3, "purchase", {"gems"}, 1}});
    std::filesystem::create_directories(dir / "players/empty");
    dir.Write("players/damaged/events.db", std::string(5000, '\x7f'));
    std::filesystem::create_directories(dir / "players/folder/events.db");
    {
        std::filesystem::create_directories(dir / "players/foreign");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "players/foreign/events.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string good = ReadAll(dir / "players/good/events.db");
    const auto goodTime = std::filesystem::last_write_time(dir / "players/good/events.db");

    const CommandResult r =
        Report({"--data", dir / "players", "--data", dir / "nowhere", "--out", dir / "r.html", "--json"});
    EXPECT_EQ(r.Status, 1) << r.Err;
    for (const std::string& line : {
             dir / "players/empty" + ": no events.db; left out",
             dir / "players/damaged/events.db" +
                 ": not an event file the game wrote (file is not a database)",
             dir / "players/foreign/events.db" + ": not an event file the game wrote (no such table: events)",
             dir / "players/folder/events.db" + ": not a regular file; left out",
             dir / "players/odd/events.db" + ": 2 events of a kind the report does not know, left out "
                                             "(the first: purchase:<script>alert(1)</script>)",
             dir / "nowhere" + ": not a directory; left out",
         })
        EXPECT_NE(r.Err.find(line), std::string::npos) << line << "\n" << r.Err;
    EXPECT_NE(r.Err.find("2 players, 21 events"), std::string::npos) << r.Err;

    const nlohmann::json levels = nlohmann::json::parse(r.Out);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0]["level"], 1);
    EXPECT_EQ(levels[0]["players_started"], 2);
    EXPECT_EQ(levels[0]["players_completed"], 1);
    EXPECT_EQ(levels[1]["fails"], 1);
    EXPECT_EQ(levels[1]["resets"], 1);
    EXPECT_EQ(levels[1]["hints"], 1);
    EXPECT_EQ(levels[1]["undos"], 1);
    EXPECT_EQ(levels[1]["revives"], 1);
    EXPECT_EQ(levels[2]["skips"], 1);
    EXPECT_EQ(levels[2]["rewarded_videos"], 1);
    EXPECT_TRUE(levels[1]["difficulty"].is_number());

    // The page is written, says what was left out, and shows a file's text as text.
    const std::string page = ReadAll(dir / "r.html");
    EXPECT_NE(page.find("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"funnel\""), std::string::npos);
    EXPECT_NE(page.find("purchase:&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "r.html.partial"));
    // Read-only: the files read are as they were.
    EXPECT_EQ(ReadAll(dir / "players/good/events.db"), good);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "players/good/events.db"), goodTime);
}

TEST(ReportCommand, AFileDamagedPartWayCountsWhatCameBeforeAndAnOversizedOneIsLeftUnread) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    TempDir dir;
    // 3,000 level starts in one transaction, in the game's own file; then a page in the middle
    // is overwritten, as a failing disk leaves it.
    WriteEvents(dir / "players/torn", {});
    const std::string torn = dir / "players/torn/events.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(torn.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                         "INSERT INTO events (time, kind, texts, value) "
                         "SELECT i, 'progression', '[\"start\",\"game\",\"level\",\"7\"]', 0 FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(std::filesystem::file_size(torn), 40'000u);
    {
        std::fstream f(torn, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff{4096} * 5);
        const std::string garbage(4096, '\xff');
        f.write(garbage.data(), std::streamsize(garbage.size()));
    }
    WriteEvents(dir / "players/huge", Session());
    std::filesystem::resize_file(dir / "players/huge/events.db",
                                 app::report::kMaxEventFileBytes + 1); // sparse

    const CommandResult r = Report({"--data", dir / "players", "--out", dir / "r.html", "--json"});
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_NE(r.Err.find(dir / "players/huge/events.db" + ": larger than 67108864 bytes; left out"),
              std::string::npos)
        << r.Err;
    const std::string damaged = torn + ": damaged after ";
    const size_t at = r.Err.find(damaged);
    ASSERT_NE(at, std::string::npos) << r.Err;
    const int before = std::stoi(r.Err.substr(at + damaged.size()));
    EXPECT_GT(before, 0);
    EXPECT_LT(before, 3000);
    EXPECT_NE(r.Err.find("events (database disk image is malformed); the events before it are counted"),
              std::string::npos)
        << r.Err;
    const nlohmann::json levels = nlohmann::json::parse(r.Out);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["attempts"], before);
    EXPECT_EQ(levels[0]["players_started"], 1);
}

TEST(ReportCommand, MistakesInTheArgumentsStopWithStatusTwo) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    TempDir dir;
    WriteEvents(dir / "p", Session());
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {{"--out", dir / "r.html"}, "no player data: name a data directory with --data DIR"},
        {{"--data", dir / "p"}, "no page to write: name it with --out FILE.html"},
        {{"--data", dir / "p", "--out", dir / "p"}, "--out names a directory"},
        {{"--data", dir / "p", "--out", dir / "none/r.html"}, "cannot write " + dir / "none/r.html"},
        {{"--data", dir / "p", "--out", dir / "r.html", "--threads", "0"},
         "--threads takes a whole number from 1"},
        {{"--data"}, "unknown argument '--data'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        const CommandResult r = Report(c.Args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "r.html"));
    const CommandResult ok = Report({"--data", dir / "p", "--out", dir / "r.html"});
    EXPECT_EQ(ok.Status, 0) << ok.Err;
    EXPECT_EQ(ok.Out, "") << "the table goes to standard output only with --json";
}

#endif

} // namespace
} // namespace bp::testing
