#pragma once
// The frame times of a measured run and the one line of JSON it prints: means, percentiles and
// frames over the frame budget.

#include <string>
#include <vector>

namespace bp::app {

// The sample at fraction p (0..1) of the sorted samples, nearest rank; 0 for none.
double Percentile(std::vector<double> samples, double p);
double Mean(const std::vector<double>& samples);

struct FrameTimes {
    std::vector<double> Work;   // seconds from the frame's start to its picture handed to the display
    std::vector<double> Update; // the game's frame without drawing
    std::vector<double> Draw;   // issuing the draw calls
    std::vector<double> Swap;   // handing the picture over (waits for the rasteriser to finish)
    std::vector<double> Cpu;    // CPU time of the game's thread (waits not counted)
};

struct MeasuredRun {
    FrameTimes Times;       // the steady frames drawn, after the warm-up
    double Seconds = 0;     // wall time of the steady frames
    double ProcessCpu = 0;  // CPU seconds of every thread over the steady frames
    double Period = 0;      // the frame budget in seconds
    double FirstFrame = -1; // seconds from the process's start to the first picture
    double PeakRss = 0;     // megabytes
    int Taps = 0;
    int DrawCalls = 0, Triangles = 0; // of the last frame
    int BakedDraws = 0;               // of its draw calls, those of still copies from one buffer
    int Width = 0, Height = 0;
    std::string Context; // the GL context's description
};

std::string MeasurementsJson(const MeasuredRun& run);

} // namespace bp::app
