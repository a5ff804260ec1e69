#pragma once
// The report's charts, each an inline SVG element: the funnel, the per-player counts of every
// level, the time to win, measured pain against the solver's difficulty, and the ads.

#include "app/report/LevelRows.h"

#include <string>

namespace bp::app::report {

std::string FunnelChart(const ReportData& data);
// Fails, resets, hints, undos, revives and skips per player who started the level.
std::string PerPlayerCharts(const ReportData& data);
std::string CompletionTimeChart(const ReportData& data);
std::string PainScatter(const ReportData& data);
std::string AdImpressionsChart(const ReportData& data);
std::string RewardedChart(const ReportData& data);

} // namespace bp::app::report
