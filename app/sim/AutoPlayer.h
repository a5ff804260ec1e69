#pragma once
// A player that plays by itself, for measured runs and demonstrations: every 0.6 s it taps the
// board's next button, so blocks move, trails and effects draw and shadows are redrawn, as in
// real play. It only queues touches; the game handles them on its next frame.

#include <cstddef>

namespace bp::app {

class AutoPlayer {
public:
    static constexpr double kFirstTap = 0.5; // seconds into the run
    static constexpr double kInterval = 0.6;

    // Called once a frame before the game's frame, with the seconds since the run began.
    void Frame(double now);
    int Taps() const { return m_taps; }

private:
    double m_next = kFirstTap;
    size_t m_index = 0;
    int m_taps = 0;
};

} // namespace bp::app
