#include "app/report/EventTally.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace bp::app::report {

namespace {

using sdk::AnalyticsEvent;
using What = EventMeaning::What;

// A level number as the game writes it: decimal digits, 1 to kMaxLevel; 0 otherwise.
int LevelNumber(std::string_view text) {
    int n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > kMaxLevel) return 0;
    return n;
}

EventMeaning Named(What kind, int level) {
    EventMeaning m;
    m.Kind = level > 0 ? kind : What::Unknown;
    m.Level = level;
    return m;
}

// The progression pages the game reports besides a level's start, win and loss, whose last text
// is the level; those that count are matched first.
struct Page {
    std::string_view Status, First, Second;
    What Kind;
};
constexpr std::array kPages = {
    Page{"complete", "continuePage", "replay", What::Reset},
    Page{"complete", "skip_get", "click", What::Skip},
    Page{"complete", "skip_get", "videoAd", What::Skip},
    Page{"fail", "ContinueGet_page", "life_video", What::Revive},
    Page{"fail", "continuePage", "life_get", What::Revive},
    Page{"fail", "timevideo_Page", "time_video", What::Revive},
};
constexpr std::array<std::string_view, 17> kOtherPages = {
    "resultPage",   "continuePage2",    "continuePage", "Continue_get",   "ReplayPage",  "Skin_get",
    "SkinGet_page", "park_get",         "gold_get",     "continuePage3",  "ReplayPage2", "rewardVideo_page",
    "treasurePage", "treasureGet_page", "timePage",     "timevideo_Page", "skip_get"};

EventMeaning Progression(const std::vector<std::string>& t) {
    if (t.size() < 3) return {};
    const std::string_view status = t[0];
    if (status != "start" && status != "complete" && status != "fail") return {};
    if (t.size() == 4 && t[1] == "game" && t[2] == "level") {
        const What kind = status == "start"      ? What::Start
                          : status == "complete" ? What::Complete
                                                 : What::Fail;
        return Named(kind, LevelNumber(t[3]));
    }
    const int level = LevelNumber(t.back());
    if (t.size() == 4)
        for (const Page& p : kPages)
            if (status == p.Status && t[1] == p.First && t[2] == p.Second) return Named(p.Kind, level);
    if (std::find(kOtherPages.begin(), kOtherPages.end(), t[1]) != kOtherPages.end())
        return Named(What::Other, level);
    return {};
}

// "hint:N", "undo:N", "ad:FORMAT:NETWORK[:PLACEMENT[:watched]]" and the game's other design ids.
EventMeaning Design(const std::vector<std::string>& t) {
    if (t.size() != 1) return {};
    const std::string_view id = t[0];
    if (id.starts_with("hint:")) return Named(What::Hint, LevelNumber(id.substr(5)));
    if (id.starts_with("undo:")) return Named(What::Undo, LevelNumber(id.substr(5)));
    if (id.starts_with("ad:")) {
        std::vector<std::string_view> parts;
        for (size_t from = 3;;) {
            const size_t colon = id.find(':', from);
            parts.push_back(id.substr(from, colon - from));
            if (colon == std::string_view::npos) break;
            from = colon + 1;
        }
        const bool rewarded = parts[0] == "rewarded";
        if (parts.size() < 2 || parts.size() > (rewarded ? 4u : 2u) || parts[1].empty() ||
            (parts[0] != "banner" && parts[0] != "interstitial" && !rewarded) ||
            (parts.size() == 4 && parts[3] != "watched"))
            return {};
        EventMeaning m;
        m.Kind = What::Ad;
        m.Format = parts[0];
        m.Network = parts[1];
        m.Watched = parts.size() == 4;
        return m;
    }
    if (id.starts_with("homepage:") || id.starts_with("homePage:") || id == "push:enter") {
        EventMeaning m;
        m.Kind = What::Other;
        return m;
    }
    return {};
}

constexpr double kFirstBin = 0.1;
constexpr double kBinRatio = 1.01;
constexpr size_t kBins = 1600; // up to 0.1 s * 1.01^1600, about 120 days
} // namespace

EventMeaning Classify(const AnalyticsEvent& event) {
    if (event.Kind == "progression") return Progression(event.Texts);
    if (event.Kind == "design") return Design(event.Texts);
    if (event.Kind == "resource" && event.Texts.size() == 4 &&
        (event.Texts[0] == "source" || event.Texts[0] == "sink")) {
        EventMeaning m;
        m.Kind = What::Other;
        return m;
    }
    return {};
}

void SecondsHistogram::Add(double seconds) {
    if (!(seconds >= 0)) return; // a clock that went back (or NaN) says nothing of the time taken
    if (m_bins.empty()) m_bins.assign(kBins, 0);
    const double bin =
        seconds <= kFirstBin ? 0 : std::floor(std::log(seconds / kFirstBin) / std::log(kBinRatio));
    m_bins[static_cast<size_t>(std::min(bin, double(kBins - 1)))] += 1;
    ++m_count;
}

void SecondsHistogram::Merge(const SecondsHistogram& other) {
    if (other.m_bins.empty()) return;
    if (m_bins.empty()) m_bins.assign(kBins, 0);
    for (size_t i = 0; i < kBins; ++i)
        m_bins[i] += other.m_bins[i];
    m_count += other.m_count;
}

double SecondsHistogram::Quantile(double q) const {
    if (m_count == 0) return 0;
    // The bin holding the value of rank ceil(q * count), answered by the bin's middle.
    const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(q * double(m_count))));
    int64_t seen = 0;
    for (size_t i = 0; i < kBins; ++i) {
        seen += m_bins[i];
        if (seen >= rank) return kFirstBin * std::pow(kBinRatio, double(i) + 0.5);
    }
    return kFirstBin * std::pow(kBinRatio, double(kBins));
}

double LevelTotals::Pain() const {
    return Completions > 0 ? double(Fails + Resets) / double(Completions) : -1;
}

void Tally::BeginPlayer() {
    m_player.clear();
    m_playing = 0;
}

bool Tally::Add(const AnalyticsEvent& event) {
    const EventMeaning m = Classify(event);
    if (m.Kind == What::Unknown) return false;
    if (m.Kind == What::Other) return true;
    if (m.Kind == What::Ad) {
        m_ads[{m.Format, m.Network}] += 1;
        if (m_playing > 0) {
            LevelTotals& level = Level(m_playing);
            level.AdsShown += 1;
            level.RewardedWatched += m.Watched;
        }
        return true;
    }
    LevelTotals& level = Level(m.Level);
    PlayerLevel& mine = m_player[m.Level];
    switch (m.Kind) {
    case What::Start:
        m_playing = m.Level;
        level.Attempts += 1;
        if (mine.FirstStart < 0) mine.FirstStart = event.Time;
        break;
    case What::Complete:
        level.Completions += 1;
        if (!mine.Completed && mine.FirstStart >= 0) level.CompleteSeconds.Add(event.Time - mine.FirstStart);
        mine.Completed = mine.Passed = true;
        break;
    case What::Fail:
        level.Fails += 1;
        break;
    case What::Reset:
        level.Resets += 1;
        break;
    case What::Hint:
        level.Hints += 1;
        break;
    case What::Undo:
        level.Undos += 1;
        break;
    case What::Revive:
        level.Revives += 1;
        break;
    case What::Skip:
        level.Skips += 1;
        mine.Passed = true;
        break;
    default:
        break;
    }
    return true;
}

void Tally::EndPlayer() {
    ++m_players;
    // A player whose file holds any event of a level started it: the file keeps only the latest
    // events, so the start itself may be gone.
    for (const auto& [number, mine] : m_player) {
        LevelTotals& level = Level(number);
        level.PlayersStarted += 1;
        level.PlayersCompleted += mine.Completed;
        level.PlayersPassed += mine.Passed;
    }
    m_player.clear();
}

void Tally::Merge(const Tally& other) {
    m_players += other.m_players;
    for (const auto& [format, count] : other.m_ads)
        m_ads[format] += count;
    for (const auto& [number, theirs] : other.m_levels) {
        LevelTotals& mine = Level(number);
        for (auto field :
             {&LevelTotals::PlayersStarted, &LevelTotals::PlayersCompleted, &LevelTotals::PlayersPassed,
              &LevelTotals::Attempts, &LevelTotals::Completions, &LevelTotals::Fails, &LevelTotals::Resets,
              &LevelTotals::Hints, &LevelTotals::Undos, &LevelTotals::Revives, &LevelTotals::Skips,
              &LevelTotals::AdsShown, &LevelTotals::RewardedWatched})
            mine.*field += theirs.*field;
        mine.CompleteSeconds.Merge(theirs.CompleteSeconds);
    }
}

} // namespace bp::app::report
