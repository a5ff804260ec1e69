#include "app/report/ReportCharts.h"

#include "app/report/Svg.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace bp::app::report {

namespace {

constexpr double kWidth = 960;

double PerPlayer(int64_t count, const LevelRow& row) {
    return row.Players.PlayersStarted > 0 ? double(count) / double(row.Players.PlayersStarted) : 0;
}

std::string LevelName(const LevelRow& row) {
    return "level " + std::to_string(row.Level) + (row.Tutorial ? " (tutorial)" : "");
}

// A chart with one band per level along x and a value axis up the left: the grid, the ticks, the
// level numbers (as many as fit) and the axis titles.
class LevelFrame {
public:
    static constexpr double kLeft = 60, kRight = 56, kTop = 14, kBottom = 40;

    LevelFrame(std::string_view id, std::string_view label, double height, const std::vector<LevelRow>& rows,
               double yMax, std::string_view yTitle, double width = kWidth)
        : Svg(width, height, id, label), m_width(width), m_height(height) {
        // An axis of nothing but zeros still shows a scale of one.
        const std::vector<double> ticks = NiceTicks(0, yMax > 0 ? yMax : 1, 4);
        Y = {0, ticks.back(), height - kBottom, kTop};
        Band = (m_width - kLeft - kRight) / double(std::max<size_t>(rows.size(), 1));
        for (double t : ticks) {
            Svg.Line(kLeft, Y(t), m_width - kRight, Y(t), "gridline");
            Svg.Text(kLeft - 6, Y(t) + 4, Number(t), "tick", "end");
        }
        Svg.Text(14, (kTop + height - kBottom) / 2, yTitle, "axis", "middle", -90);
        // Level numbers no closer than 28 units apart, every one when they fit.
        const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(28 / Band)));
        for (size_t i = 0; i < rows.size(); i += every)
            Svg.Text(Mid(i), height - kBottom + 14, std::to_string(rows[i].Level), "tick");
        Svg.Text((kLeft + m_width - kRight) / 2, height - 6, "level", "axis");
        Svg.Line(kLeft, Y(0), m_width - kRight, Y(0), "baseline");
    }

    double X(size_t i) const { return kLeft + double(i) * Band; }
    double Mid(size_t i) const { return X(i) + Band / 2; }
    // A bar of `value` in band i, `share` of the band wide, with its tooltip.
    void Bar(size_t i, double value, std::string_view cls, const std::string& title, double share = 0.8) {
        const double w = std::max(Band * share, 1.0);
        Svg.Rect(Mid(i) - w / 2, Y(value), w, Y(0) - Y(value), cls, title);
    }
    // A second value axis on the right, 0 to 100 %.
    Scale PercentAxis(std::string_view title) {
        const Scale share{0, 1, m_height - kBottom, kTop};
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            Svg.Text(m_width - kRight + 6, share(t) + 4, Number(t * 100) + " %", "tick share-tick", "start");
        Svg.Text(m_width - 10, (kTop + m_height - kBottom) / 2, title, "axis share-tick", "middle", 90);
        return share;
    }

    SvgCanvas Svg;
    Scale Y;
    double Band = 1;

private:
    double m_width, m_height;
};

std::string Legend(std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::string out = "<p class=\"legend\">";
    for (const auto& [cls, text] : entries)
        out += "<span class=\"key " + std::string(cls) + "\"></span>" + Escape(text) + " ";
    return out + "</p>\n";
}

std::string Empty(std::string_view what) {
    return "<p class=\"empty\">" + Escape(what) + "</p>\n";
}

// One small bar chart of a count per player who started each level.
std::string PerPlayerChart(const ReportData& data, std::string_view id, std::string_view name,
                           int64_t LevelTotals::*count) {
    double top = 0;
    for (const LevelRow& row : data.Levels)
        top = std::max(top, PerPlayer(row.Players.*count, row));
    LevelFrame f(id, std::string(name) + " per player, by level", 190, data.Levels, top,
                 std::string(name) + " / player", kWidth / 2);
    for (size_t i = 0; i < data.Levels.size(); ++i) {
        const LevelRow& row = data.Levels[i];
        const int64_t n = row.Players.*count;
        f.Bar(i, PerPlayer(n, row), row.Tutorial ? "count tutorial-bar" : "count",
              LevelName(row) + ": " + std::to_string(n) + " " + std::string(name) + ", " +
                  Number(PerPlayer(n, row)) + " per player");
    }
    return "<figure><figcaption>" + Escape(name) + " per player</figcaption>\n" + f.Svg.Finish() +
           "</figure>\n";
}

} // namespace

std::string FunnelChart(const ReportData& data) {
    if (data.Levels.empty()) return Empty("No player started a level.");
    double top = 0;
    for (const LevelRow& row : data.Levels)
        top = std::max(top, double(row.Players.PlayersStarted));
    LevelFrame f("funnel", "Players who started and who won each level, and the share of all players left",
                 300, data.Levels, top, "players");
    const Scale share = f.PercentAxis("share of all players who won it");
    std::vector<std::pair<double, double>> line;
    for (size_t i = 0; i < data.Levels.size(); ++i) {
        const LevelRow& row = data.Levels[i];
        const LevelTotals& p = row.Players;
        const double left = data.Players > 0 ? double(p.PlayersCompleted) / double(data.Players) : 0;
        const std::string title = LevelName(row) + ": " + std::to_string(p.PlayersStarted) + " started, " +
                                  std::to_string(p.PlayersCompleted) + " won, " + Number(left * 100, 1) +
                                  " % of all players left";
        f.Bar(i, double(p.PlayersStarted), "started", title);
        f.Bar(i, double(p.PlayersCompleted), "completed", title, 0.5);
        line.emplace_back(f.Mid(i), share(left));
    }
    f.Svg.Polyline(line, "share");
    for (const auto& [x, y] : line)
        f.Svg.Circle(x, y, 2.2, "share-dot");
    return Legend(
               {{"started", "started"}, {"completed", "won"}, {"share-key", "share of all players left"}}) +
           f.Svg.Finish();
}

std::string PerPlayerCharts(const ReportData& data) {
    if (data.Levels.empty()) return Empty("No player started a level.");
    std::string out = "<div class=\"grid\">\n";
    out += PerPlayerChart(data, "per-player-fails", "fails", &LevelTotals::Fails);
    out += PerPlayerChart(data, "per-player-resets", "resets", &LevelTotals::Resets);
    out += PerPlayerChart(data, "per-player-hints", "hints", &LevelTotals::Hints);
    out += PerPlayerChart(data, "per-player-undos", "undos", &LevelTotals::Undos);
    out += PerPlayerChart(data, "per-player-revives", "revives", &LevelTotals::Revives);
    out += PerPlayerChart(data, "per-player-skips", "skips", &LevelTotals::Skips);
    return out + "</div>\n";
}

std::string CompletionTimeChart(const ReportData& data) {
    double top = 0;
    for (const LevelRow& row : data.Levels)
        top = std::max(top, row.Players.CompleteSeconds.Quantile(0.75));
    if (top <= 0) return Empty("No player's file holds both the start and the win of a level.");
    LevelFrame f("times",
                 "Seconds from a player's first start of each level to its win: median and middle half", 260,
                 data.Levels, top, "seconds to win");
    for (size_t i = 0; i < data.Levels.size(); ++i) {
        const LevelRow& row = data.Levels[i];
        const SecondsHistogram& t = row.Players.CompleteSeconds;
        if (t.Count() == 0) continue;
        const double q1 = t.Quantile(0.25), median = t.Quantile(0.5), q3 = t.Quantile(0.75);
        const std::string title = LevelName(row) + ": median " + Number(median, 1) + " s, middle half " +
                                  Number(q1, 1) + "–" + Number(q3, 1) + " s, " + std::to_string(t.Count()) +
                                  " players";
        const double w = std::max(f.Band * 0.6, 1.0);
        f.Svg.Rect(f.Mid(i) - w / 2, f.Y(q3), w, std::max(f.Y(q1) - f.Y(q3), 1.0), "spread", title);
        f.Svg.Rect(f.Mid(i) - w / 2 - 1, f.Y(median) - 1.25, w + 2, 2.5, "median", title);
    }
    return Legend(
               {{"spread", "middle half of the players (25th to 75th percentile)"}, {"median", "median"}}) +
           f.Svg.Finish();
}

std::string PainScatter(const ReportData& data) {
    struct Point {
        const LevelRow* Row;
        double X, Y;
    };
    std::vector<Point> points;
    size_t unwon = 0;
    for (const LevelRow& row : data.Levels) {
        if (!row.Measured) continue;
        if (row.Players.Pain() < 0) {
            ++unwon;
            continue;
        }
        points.push_back({&row, row.Difficulty, row.Players.Pain()});
    }
    if (points.empty())
        return Empty("No measured level was won yet: there is no pain to set beside its difficulty.");
    double xLow = points[0].X, xHigh = points[0].X, yHigh = 0;
    for (const Point& p : points) {
        xLow = std::min(xLow, p.X);
        xHigh = std::max(xHigh, p.X);
        yHigh = std::max(yHigh, p.Y);
    }
    constexpr double kHeight = 420, kLeft = 60, kRight = 20, kTop = 14, kBottom = 44;
    const std::vector<double> xt = NiceTicks(std::floor(xLow), std::max(xHigh, xLow + 1), 8);
    const std::vector<double> yt = NiceTicks(0, std::max(yHigh, 1.0), 5);
    const Scale x{xt.front(), xt.back(), kLeft, kWidth - kRight};
    const Scale y{0, yt.back(), kHeight - kBottom, kTop};
    SvgCanvas svg(kWidth, kHeight, "pain",
                  "Each level's fails and resets per win against the solver's difficulty of its layout");
    for (double t : yt) {
        svg.Line(kLeft, y(t), kWidth - kRight, y(t), "gridline");
        svg.Text(kLeft - 6, y(t) + 4, Number(t), "tick", "end");
    }
    for (double t : xt) {
        svg.Line(x(t), kTop, x(t), kHeight - kBottom, "gridline");
        svg.Text(x(t), kHeight - kBottom + 16, Number(t, 1), "tick");
    }
    svg.Text((kLeft + kWidth - kRight) / 2, kHeight - 8, "solver's difficulty of the layout", "axis");
    svg.Text(14, (kTop + kHeight - kBottom) / 2, "fails + resets per win", "axis", "middle", -90);

    // The trend of pain with difficulty (least squares over the levels after the tutorial): the
    // levels farthest from it are the ones to look at, and they carry their numbers.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Point& p : points)
        if (!p.Row->Tutorial) {
            n += 1, sx += p.X, sy += p.Y, sxx += p.X * p.X, sxy += p.X * p.Y;
        }
    const double denominator = n * sxx - sx * sx;
    const double slope = n >= 2 && denominator > 1e-12 ? (n * sxy - sx * sy) / denominator : 0;
    const double intercept = n > 0 ? (sy - slope * sx) / n : 0;
    if (n >= 2) {
        const double a = std::max(0.0, intercept + slope * xt.front()), b = intercept + slope * xt.back();
        svg.Line(x(xt.front()), y(std::min(a, yt.back())), x(xt.back()), y(std::clamp(b, 0.0, yt.back())),
                 "trend");
    }
    std::vector<const Point*> byDistance;
    byDistance.reserve(points.size());
    for (const Point& p : points)
        byDistance.push_back(&p);
    std::sort(byDistance.begin(), byDistance.end(), [&](const Point* a, const Point* b) {
        return std::fabs(a->Y - (intercept + slope * a->X)) > std::fabs(b->Y - (intercept + slope * b->X));
    });
    std::set<const Point*> labelled;
    for (size_t i = 0; i < byDistance.size() && (points.size() <= 40 || i < 8); ++i)
        labelled.insert(byDistance[i]);
    for (const Point& p : points) {
        const LevelRow& row = *p.Row;
        const std::string title =
            LevelName(row) + ": difficulty " + Number(row.Difficulty, 1) + ", " +
            std::to_string(row.Players.Fails) + " fails and " + std::to_string(row.Players.Resets) +
            " resets in " + std::to_string(row.Players.Completions) + " wins (" + Number(p.Y) + " a win)";
        svg.Circle(x(p.X), y(p.Y), row.Tutorial ? 6 : 4.5, row.Tutorial ? "point tutorial" : "point", title);
        if (row.Tutorial || labelled.count(&p))
            svg.Text(x(p.X) + 7, y(p.Y) - 6, std::to_string(row.Level), "point-label", "start");
    }
    std::string note;
    if (unwon > 0)
        note = "<p class=\"note\">" + std::to_string(unwon) + (unwon == 1 ? " level" : " levels") +
               " that nobody won yet " + (unwon == 1 ? "is" : "are") + " left out of this chart.</p>\n";
    return Legend({{"point-key", "a level"},
                   {"tutorial-key", "a tutorial level (1 to 3)"},
                   {"trend-key", "trend"}}) +
           svg.Finish() + note;
}

std::string AdImpressionsChart(const ReportData& data) {
    if (data.AdImpressions.empty()) return Empty("No ad was shown to these players.");
    std::vector<std::string> formats, networks;
    int64_t top = 0;
    for (const auto& [key, count] : data.AdImpressions) {
        if (std::find(formats.begin(), formats.end(), key.first) == formats.end())
            formats.push_back(key.first);
        if (std::find(networks.begin(), networks.end(), key.second) == networks.end())
            networks.push_back(key.second);
        top = std::max(top, count);
    }
    constexpr double kHeight = 260, kLeft = 60, kRight = 20, kTop = 14, kBottom = 44;
    const std::vector<double> ticks = NiceTicks(0, double(top), 4);
    const Scale y{0, ticks.back(), kHeight - kBottom, kTop};
    SvgCanvas svg(kWidth, kHeight, "ads", "Ads shown, by format and network");
    for (double t : ticks) {
        svg.Line(kLeft, y(t), kWidth - kRight, y(t), "gridline");
        svg.Text(kLeft - 6, y(t) + 4, Number(t), "tick", "end");
    }
    svg.Text(14, (kTop + kHeight - kBottom) / 2, "ads shown", "axis", "middle", -90);
    const double group = (kWidth - kLeft - kRight) / double(formats.size());
    const double bar = group * 0.8 / double(networks.size());
    for (size_t f = 0; f < formats.size(); ++f) {
        const double left = kLeft + double(f) * group + group * 0.1;
        svg.Text(kLeft + (double(f) + 0.5) * group, kHeight - kBottom + 18, formats[f], "axis");
        for (size_t n = 0; n < networks.size(); ++n) {
            auto it = data.AdImpressions.find({formats[f], networks[n]});
            const int64_t count = it == data.AdImpressions.end() ? 0 : it->second;
            const std::string cls = "network network-" + std::to_string(n % 6);
            svg.Rect(left + double(n) * bar, y(double(count)), bar * 0.92, y(0) - y(double(count)), cls,
                     formats[f] + " on " + networks[n] + ": " + std::to_string(count));
            svg.Text(left + (double(n) + 0.46) * bar, y(double(count)) - 4,
                     networks[n] + " " + std::to_string(count), "bar-label");
        }
    }
    return svg.Finish();
}

std::string RewardedChart(const ReportData& data) {
    double top = 0;
    for (const LevelRow& row : data.Levels)
        top = std::max(top, double(row.Players.RewardedWatched));
    if (top <= 0) return Empty("No rewarded video was watched to its end.");
    LevelFrame f("rewarded", "Rewarded videos watched to their end on each level", 200, data.Levels, top,
                 "videos watched");
    for (size_t i = 0; i < data.Levels.size(); ++i) {
        const LevelRow& row = data.Levels[i];
        f.Bar(i, double(row.Players.RewardedWatched), "count",
              LevelName(row) + ": " + std::to_string(row.Players.RewardedWatched) +
                  " rewarded videos watched, " + Number(PerPlayer(row.Players.RewardedWatched, row)) +
                  " per player");
    }
    return f.Svg.Finish();
}

} // namespace bp::app::report
