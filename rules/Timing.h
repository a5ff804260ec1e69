#pragma once
// How long each move of the board takes. The game's board starts its tweens and its delayed
// failure report with these seconds, and the rules model counts its ticks from them, so the two
// cannot drift apart.

#include <string>

namespace bp::rules {

inline constexpr float kPushSeconds = 0.25f;              // a pusher's shove, whatever its length
inline constexpr float kBeltStepSeconds = 0.5f;           // a belt carries a block one cell
inline constexpr float kDispenseSeconds = 0.1f;           // a dispensed block into a free cell
inline constexpr float kDispenseIntoBlockSeconds = 0.15f; // ... shoving the block in its way one cell
inline constexpr float kDropSeconds = 0.6f;               // the fall into a hole
inline constexpr float kFailReportSeconds = 1.0f;         // from the failure check to the lost level

inline constexpr int kExactTicksPerSecond = 20; // every duration above is a whole number of these

constexpr int ExactTicks(float seconds) {
    return static_cast<int>(seconds * kExactTicksPerSecond + 0.5f);
}
constexpr bool IsWholeTicks(float seconds) {
    float off = seconds * kExactTicksPerSecond - static_cast<float>(ExactTicks(seconds));
    return off < 1e-3f && off > -1e-3f;
}
static_assert(IsWholeTicks(kPushSeconds) && IsWholeTicks(kBeltStepSeconds) &&
                  IsWholeTicks(kDispenseSeconds) && IsWholeTicks(kDispenseIntoBlockSeconds) &&
                  IsWholeTicks(kDropSeconds),
              "every move lasts a whole number of exact ticks");

// Event durations in ticks. A tween of d seconds made at tick t ends at t + ticks(d); events that
// fall on one tick are ties, resolved by TieOrder.
struct Timing {
    int TicksPerSecond = kExactTicksPerSecond;
    int Push = ExactTicks(kPushSeconds);
    int BeltStep = ExactTicks(kBeltStepSeconds);
    int Dispense = ExactTicks(kDispenseSeconds);
    int DispenseIntoBlock = ExactTicks(kDispenseIntoBlockSeconds);
    int Drop = ExactTicks(kDropSeconds);

    // The durations exactly.
    static Timing Nominal() { return {}; }
    // Whole frames at a fixed frame rate: a tween ends on the first frame at or after its length.
    static Timing Frames(int fps);
    std::string Name() const;
    friend bool operator==(const Timing&, const Timing&) = default;
};

} // namespace bp::rules
