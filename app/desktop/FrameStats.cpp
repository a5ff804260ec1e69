#include "app/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace bp::app {

double Percentile(std::vector<double> s, double p) {
    if (s.empty()) return 0;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, size_t(std::lround(p * double(s.size() - 1))))];
}

double Mean(const std::vector<double>& v) {
    double t = 0;
    for (double x : v)
        t += x;
    return v.empty() ? 0 : t / double(v.size());
}

std::string MeasurementsJson(const MeasuredRun& run) {
    const FrameTimes& t = run.Times;
    // A run too short to pass the warm-up still reports, with no steady frames; so does a board
    // left alone, which draws none (its CPU share still counts).
    const size_t n = t.Work.size();
    const double seconds = n == 0 ? 0 : run.Seconds;
    auto ms = [](double s) { return s * 1e3; };
    int late = int(std::count_if(t.Work.begin(), t.Work.end(), [&](double w) { return w > run.Period; }));
    // The context's description as a JSON string, quotes and all escaped.
    const std::string context = nlohmann::json(run.Context).dump();
    // The numbers take at most a few hundred characters; the description is as long as it is.
    std::vector<char> text(1024 + context.size());
    std::snprintf(text.data(), text.size(),
                  "{\"taps\":%d,\"frames\":%zu,\"seconds\":%.3f,\"fps\":%.1f,\"frames_over_budget\":%d,"
                  "\"work_ms_mean\":%.2f,\"work_ms_p95\":%.2f,\"work_ms_max\":%.2f,"
                  "\"update_ms_mean\":%.2f,\"draw_ms_mean\":%.2f,\"swap_ms_mean\":%.2f,"
                  "\"main_cpu_ms_mean\":%.2f,\"main_cpu_ms_p95\":%.2f,\"process_cpu_ms_per_frame\":%.2f,"
                  "\"cpu_percent\":%.1f,\"first_frame_ms\":%.0f,\"rss_mb_peak\":%.1f,\"draw_calls\":%d,"
                  "\"triangles\":%d,\"baked_draws\":%d,"
                  "\"width\":%d,\"height\":%d,\"context\":%s}",
                  run.Taps, n, seconds, seconds > 0 ? double(n) / seconds : 0.0, late, ms(Mean(t.Work)),
                  ms(Percentile(t.Work, 0.95)), ms(Percentile(t.Work, 1.0)), ms(Mean(t.Update)),
                  ms(Mean(t.Draw)), ms(Mean(t.Swap)), ms(Mean(t.Cpu)), ms(Percentile(t.Cpu, 0.95)),
                  n ? ms(run.ProcessCpu) / double(n) : 0.0,
                  run.Seconds > 0 ? 100.0 * run.ProcessCpu / run.Seconds : 0.0, ms(run.FirstFrame),
                  run.PeakRss, run.DrawCalls, run.Triangles, run.BakedDraws, run.Width, run.Height,
                  context.c_str());
    return text.data();
}

} // namespace bp::app
