// A measured run's figures: nearest-rank percentiles, frames over the budget, and a run too short
// to have steady frames (or one that drew none) still reporting.
#include "app/desktop/FrameStats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace bp::app {
namespace {

TEST(FrameStatsTest, PercentilesTakeTheNearestRank) {
    const std::vector<double> samples = {5, 1, 4, 2, 3}; // unsorted on purpose
    struct Case {
        double p, expected;
    };
    for (const Case& c : {Case{0, 1}, Case{0.5, 3}, Case{0.95, 5}, Case{1, 5}, Case{0.3, 2}})
        EXPECT_EQ(Percentile(samples, c.p), c.expected) << c.p;
    EXPECT_EQ(Percentile({}, 0.95), 0);
    EXPECT_EQ(Mean(samples), 3);
    EXPECT_EQ(Mean({}), 0);
}

TEST(FrameStatsTest, ReportCountsFramesOverTheBudgetAndSurvivesAnEmptyRun) {
    MeasuredRun run;
    run.Period = 0.010;
    run.Seconds = 0.5;
    run.Times.Work = {0.008, 0.010, 0.012, 0.030}; // a frame of exactly the budget is on time
    run.Times.Cpu = {0.001, 0.002, 0.003, 0.004};
    run.Context = "GL \"quoted\" context";
    nlohmann::json j = nlohmann::json::parse(MeasurementsJson(run), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << MeasurementsJson(run);
    EXPECT_EQ(j["frames"], 4);
    EXPECT_EQ(j["frames_over_budget"], 2);
    EXPECT_DOUBLE_EQ(j["fps"], 8.0);
    EXPECT_DOUBLE_EQ(j["work_ms_max"], 30.0);

    MeasuredRun empty;
    empty.Seconds = 0.2; // the warm-up took the whole run, or nothing on screen changed
    empty.ProcessCpu = 0.01;
    j = nlohmann::json::parse(MeasurementsJson(empty));
    EXPECT_EQ(j["frames"], 0);
    EXPECT_EQ(j["seconds"], 0);
    EXPECT_EQ(j["fps"], 0);
    // A board left alone draws nothing, and what it costs still shows.
    EXPECT_DOUBLE_EQ(j["cpu_percent"], 5.0);
}

} // namespace
} // namespace bp::app
