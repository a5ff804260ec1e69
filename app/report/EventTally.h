#pragma once
// What players did with each level, tallied from their analytics events. One player's events are
// added in the order they were sent (an ad counts for the level last started); at the player's
// end their figures join the totals. Tallies of separate players merge, so files can be read
// side by side.

#include "sdk/analytics/AnalyticsSdk.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bp::app::report {

// The highest level number an event may name; a larger one is a damaged or foreign event.
constexpr int kMaxLevel = 1'000'000;

// What an event means to the report.
struct EventMeaning {
    enum What { Start, Complete, Fail, Reset, Hint, Undo, Revive, Skip, Ad, Other, Unknown };
    What Kind = Unknown;
    int Level = 0;               // the level the event names (ads name none)
    std::string Format, Network; // an ad's: "banner", "interstitial", "rewarded"; "admob", ...
    bool Watched = false;        // a rewarded video watched to its end
};
EventMeaning Classify(const sdk::AnalyticsEvent& event);

// Seconds, counted into bins 1 % apart from 0.1 s to about four months: quantiles within half a
// per cent whatever the number of players, in a fixed amount of memory.
class SecondsHistogram {
public:
    void Add(double seconds);
    void Merge(const SecondsHistogram& other);
    int64_t Count() const { return m_count; }
    // The q-quantile (0 to 1); 0 when empty.
    double Quantile(double q) const;

private:
    std::vector<int64_t> m_bins; // sized on the first Add
    int64_t m_count = 0;
};

struct LevelTotals {
    int64_t PlayersStarted = 0;   // players with any event of the level
    int64_t PlayersCompleted = 0; // players who won it
    int64_t PlayersPassed = 0;    // players who won or skipped it
    int64_t Attempts = 0, Completions = 0, Fails = 0, Resets = 0, Hints = 0, Undos = 0, Revives = 0,
            Skips = 0;
    int64_t AdsShown = 0, RewardedWatched = 0;
    SecondsHistogram CompleteSeconds; // from a player's first start of the level to its first win

    int64_t PlayersLost() const { return PlayersStarted - PlayersPassed; }
    // Fails and resets per win; negative when nobody won.
    double Pain() const;
};

class Tally {
public:
    // The events of one player, in order, between BeginPlayer and EndPlayer. Add answers false
    // for an event the report does not know (it is counted nowhere).
    void BeginPlayer();
    bool Add(const sdk::AnalyticsEvent& event);
    void EndPlayer();
    void Merge(const Tally& other);

    int64_t Players() const { return m_players; }
    const std::map<int, LevelTotals>& Levels() const { return m_levels; }
    // Impressions by (format, network).
    const std::map<std::pair<std::string, std::string>, int64_t>& AdImpressions() const { return m_ads; }

private:
    struct PlayerLevel {
        bool Completed = false, Passed = false;
        double FirstStart = -1; // the time of the player's first start of the level; -1 none
    };
    LevelTotals& Level(int level) { return m_levels[level]; }

    std::map<int, LevelTotals> m_levels;
    std::map<std::pair<std::string, std::string>, int64_t> m_ads;
    int64_t m_players = 0;
    // The player being read.
    std::map<int, PlayerLevel> m_player;
    int m_playing = 0; // the level last started
};

} // namespace bp::app::report
