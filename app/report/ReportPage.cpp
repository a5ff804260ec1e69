#include "app/report/ReportPage.h"

#include "app/report/ReportCharts.h"
#include "app/report/Svg.h"

namespace bp::app::report {

namespace {

constexpr const char* kStyle = R"(
body { font: 15px/1.45 system-ui, sans-serif; color: #1d2733; background: #f7f8fa; margin: 0; }
main { max-width: 1000px; margin: 0 auto; padding: 16px 20px 48px; }
h1 { font-size: 24px; margin: 12px 0 4px; }
h2 { font-size: 18px; margin: 28px 0 4px; }
section > p { margin: 4px 0 8px; color: #44515f; }
svg { width: 100%; height: auto; background: #fff; border: 1px solid #dde2e8; border-radius: 6px; }
figure { margin: 0; }
figcaption { font-weight: 600; margin: 6px 0 2px; }
.grid { display: grid; grid-template-columns: 1fr 1fr; gap: 8px 16px; }
@media (max-width: 700px) { .grid { grid-template-columns: 1fr; } }
line.gridline { stroke: #e6eaef; }
line.baseline { stroke: #8a96a3; }
text { font: 11px system-ui, sans-serif; fill: #44515f; }
text.axis { font-size: 12px; fill: #1d2733; }
text.point-label, text.bar-label { font-size: 11px; fill: #1d2733; }
rect.started { fill: #bcd6f0; }
rect.completed { fill: #2f6fb0; }
polyline.share { fill: none; stroke: #d9822b; stroke-width: 2; }
circle.share-dot { fill: #d9822b; }
text.share-tick { fill: #b3651a; }
rect.count { fill: #4f86c6; }
rect.tutorial-bar { fill: #d9822b; }
rect.spread { fill: #bcd6f0; }
rect.median { fill: #1d4f86; }
circle.point { fill: #2f6fb0; fill-opacity: 0.75; stroke: #fff; }
circle.tutorial { fill: #d9822b; fill-opacity: 0.9; stroke: #7a3f08; stroke-width: 1.5; }
line.trend { stroke: #8a96a3; stroke-dasharray: 5 4; }
rect.network-0 { fill: #2f6fb0; } rect.network-1 { fill: #d9822b; } rect.network-2 { fill: #3a9a6a; }
rect.network-3 { fill: #9a5ab0; } rect.network-4 { fill: #b04a4a; } rect.network-5 { fill: #6a7a8a; }
.legend { font-size: 13px; margin: 4px 0; }
.key { display: inline-block; width: 12px; height: 12px; border-radius: 2px; margin: 0 4px -1px 10px; }
.key.started { background: #bcd6f0; } .key.completed { background: #2f6fb0; }
.key.share-key { background: #d9822b; height: 3px; margin-bottom: 3px; }
.key.spread { background: #bcd6f0; } .key.median { background: #1d4f86; height: 3px; margin-bottom: 3px; }
.key.point-key { background: #2f6fb0; border-radius: 6px; }
.key.tutorial-key { background: #d9822b; border-radius: 6px; border: 1.5px solid #7a3f08; }
.key.trend-key { border-top: 2px dashed #8a96a3; height: 0; margin-bottom: 4px; }
table { border-collapse: collapse; background: #fff; font-size: 13px; }
th, td { border: 1px solid #dde2e8; padding: 3px 8px; text-align: right; }
th { background: #eef1f5; }
#problems { background: #fff6e8; border: 1px solid #f0c890; border-radius: 6px; padding: 4px 14px; }
#problems li { font-family: ui-monospace, monospace; font-size: 12px; word-break: break-all; }
.empty, .note { color: #6a7682; font-style: italic; }
)";

std::string Cell(const std::string& text) {
    return "<td>" + Escape(text) + "</td>";
}

std::string Optional(bool known, double value, int digits) {
    return known ? Number(value, digits) : "–";
}

std::string DropOffTable(const ReportData& data) {
    const std::vector<const LevelRow*> worst = WorstDropOff(data.Levels, 10);
    if (worst.empty()) return "<p class=\"empty\">Every player who started a level won or skipped it.</p>\n";
    std::string out =
        "<table id=\"drop-off-table\">\n<tr><th>level</th><th>started</th><th>won</th><th>skipped "
        "past</th><th>stopped there</th><th>share stopped</th><th>fails + resets per win</th>"
        "<th>solver's difficulty</th></tr>\n";
    for (const LevelRow* row : worst) {
        const LevelTotals& p = row->Players;
        out += "<tr>" + Cell(std::to_string(row->Level) + (row->Tutorial ? " (tutorial)" : "")) +
               Cell(std::to_string(p.PlayersStarted)) + Cell(std::to_string(p.PlayersCompleted)) +
               Cell(std::to_string(p.PlayersPassed - p.PlayersCompleted)) +
               Cell(std::to_string(p.PlayersLost())) +
               Cell(Number(100.0 * double(p.PlayersLost()) / double(p.PlayersStarted), 1) + " %") +
               Cell(Optional(p.Pain() >= 0, p.Pain(), 2)) +
               Cell(Optional(row->Measured, row->Difficulty, 1)) + "</tr>\n";
    }
    return out + "</table>\n";
}

std::string LevelTable(const ReportData& data) {
    std::string out =
        "<details><summary>Every level's figures</summary>\n<table id=\"level-table\">\n<tr>"
        "<th>level</th><th>started</th><th>won</th><th>attempts</th><th>fails</th><th>resets</th>"
        "<th>hints</th><th>undos</th><th>revives</th><th>skips</th><th>videos watched</th>"
        "<th>median s to win</th><th>taps to win</th><th>positions</th><th>difficulty</th></tr>\n";
    for (const LevelRow& row : data.Levels) {
        const LevelTotals& p = row.Players;
        const bool timed = p.CompleteSeconds.Count() > 0;
        out += "<tr>" + Cell(std::to_string(row.Level) + (row.Tutorial ? " (tutorial)" : "")) +
               Cell(std::to_string(p.PlayersStarted)) + Cell(std::to_string(p.PlayersCompleted)) +
               Cell(std::to_string(p.Attempts)) + Cell(std::to_string(p.Fails)) +
               Cell(std::to_string(p.Resets)) + Cell(std::to_string(p.Hints)) +
               Cell(std::to_string(p.Undos)) + Cell(std::to_string(p.Revives)) +
               Cell(std::to_string(p.Skips)) + Cell(std::to_string(p.RewardedWatched)) +
               Cell(Optional(timed, p.CompleteSeconds.Quantile(0.5), 1)) +
               Cell(Optional(row.Measured, row.Presses, 0)) +
               Cell(Optional(row.Measured, double(row.Positions), 0)) +
               Cell(Optional(row.Measured, row.Difficulty, 1)) + "</tr>\n";
    }
    return out + "</table>\n</details>\n";
}

std::string Section(const char* id, const char* title, const std::string& intro, const std::string& body) {
    return std::string("<section id=\"") + id + "\">\n<h2>" + title + "</h2>\n<p>" + intro + "</p>\n" + body +
           "</section>\n";
}

} // namespace

std::string ReportHtml(const ReportData& data) {
    std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>Blockpark: what players did with each level</title>\n<style>";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<main>\n<h1>What players did with each level</h1>\n";
    page += "<p id=\"summary\">" + std::to_string(data.Players) +
            (data.Players == 1 ? " player, " : " players, ") + std::to_string(data.Events) +
            " analytics events, " + std::to_string(data.Levels.size()) +
            (data.Levels.size() == 1 ? " level" : " levels") +
            " played. Each player's file keeps only their latest 4,000 events, so a long-time player's early "
            "levels may show fewer events than they had. Hover over a bar or a point for its figures.</p>\n";
    if (!data.Problems.empty()) {
        page += "<section id=\"problems\">\n<h2>Left out</h2>\n<ul>\n";
        for (const std::string& line : data.Problems)
            page += "<li>" + Escape(line) + "</li>\n";
        page += "</ul>\n</section>\n";
    }
    page += Section("funnel-section", "The funnel",
                    "How many players started each level and how many won it; the line is the share of all "
                    "players who won the level, so its fall shows where players leave.",
                    FunnelChart(data));
    page += Section("per-player-section", "What players did on each level",
                    "Each count divided by the players who started the level. Tutorial levels in orange.",
                    PerPlayerCharts(data));
    page += Section("times-section", "Time to win",
                    "Seconds from a player's first start of a level to winning it, retries included.",
                    CompletionTimeChart(data));
    page +=
        Section("pain-section", "Measured pain against designed difficulty",
                "One point per level: fails and resets per win against the level tools' difficulty of its "
                "layout. Levels far above the dashed trend hurt more than their design says; far below, "
                "less. The numbered points are the farthest from it, and the tutorial levels.",
                PainScatter(data));
    page += Section(
        "ads-section", "Ads",
        "Every ad shown, by format and network; then the rewarded videos watched to their end on each "
        "level (an ad counts for the level being played when it was shown).",
        AdImpressionsChart(data) + RewardedChart(data));
    page +=
        Section("drop-off", "Where players stop",
                "The ten levels the most players started but neither won nor skipped.", DropOffTable(data));
    page += LevelTable(data);
    page += "</main>\n</body>\n</html>\n";
    return page;
}

} // namespace bp::app::report
