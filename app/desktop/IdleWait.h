#pragma once
// How long the desktop's play loop waits for input while nothing is drawn: until the game's next
// timer comes due, but at least a frame (an overdue timer is not a reason to spin) and at most
// kIdleStep.

#include <algorithm>

namespace bp::app {

// The longest wait between two game frames while nothing is drawn: under the engine's clamp of
// a frame's game time (0.1 s), so game time keeps up with the clock while the board waits, and
// per-frame game code (a poll in Update, a wait for a condition) still runs.
inline constexpr double kIdleStep = 0.09;

// `untilTimer`: real seconds until the scene's next timer (infinite when there is none);
// `period`: a display frame.
constexpr double IdleWaitSeconds(double untilTimer, double period) {
    return std::min(std::max(untilTimer, period), kIdleStep);
}

} // namespace bp::app
