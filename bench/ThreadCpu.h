#pragma once
// CPU time of the calling thread, for benchmarks that report the game thread's own cost.

#include <algorithm>
#include <ctime>

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The dearest and the mean of a run of measured spans of CPU time.
struct CpuSpans {
    double Worst = 0, Total = 0; // seconds
    long Count = 0;

    void Add(double seconds) {
        Worst = std::max(Worst, seconds);
        Total += seconds;
        ++Count;
    }
    double WorstMs() const { return Worst * 1e3; }
    double MeanMs() const { return Count ? Total / double(Count) * 1e3 : 0; }
};
