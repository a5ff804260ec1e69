#pragma once
// Game time as the frame sees it: scaled and unscaled time and deltas, real time since start,
// the time scale and the frame count. The World advances it once per frame. The wall clock
// (local date and time) is separate and injectable, so tests can set the date.
// Whoever freezes play (a pause, a full-screen ad) takes a TimeHold instead of setting the scale
// to 0: the scale is 0 while any hold is taken, so releasing one never releases another.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 0.1f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    std::vector<std::pair<uint64_t, std::string>> holds; // taken holds: id and who took it
};
} // namespace detail

class Time {
public:
    static double GameTime() { return s.time; }      // scaled seconds since start
    static float DeltaTime() { return s.deltaTime; } // scaled, clamped frame delta
    // Unscaled time follows the real frame deltas, unclamped.
    static double UnscaledTime() { return s.unscaledTime; }
    static float UnscaledDeltaTime() { return s.unscaledDeltaTime; }
    static double RealtimeSinceStartup() { return s.realtime; }
    // The scale in effect: 0 while any TimeHold is taken, else the scale last set.
    static float TimeScale() { return s.holds.empty() ? s.timeScale : 0.f; }
    // The scale of play when nothing holds it; a hold taken still freezes time.
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static bool IsHeld() { return !s.holds.empty(); }
    // Who holds time still, in the order they took their holds.
    static std::vector<std::string> Holders();
    static uint64_t FrameCount() { return s.frameCount; }
    static float FixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { s.fixedDeltaTime = step; }
    static float MaximumDeltaTime() { return s.maximumDeltaTime; }
    static bool InFixedStep() { return s.inFixedStep; }

private:
    friend class World;
    friend class TimeHold;
    using State = detail::TimeState;
    static inline State s;
};

// One owner's claim that play stands still. Taking it twice is one hold; it is released by
// Release or when the owner goes. A new World starts with no holds, and an older hold then
// releases nothing.
class TimeHold {
public:
    explicit TimeHold(std::string who) : m_who(std::move(who)) {}
    ~TimeHold() { Release(); }
    TimeHold(const TimeHold&) = delete;
    TimeHold& operator=(const TimeHold&) = delete;

    void Take();
    void Release();
    bool IsTaken() const;

private:
    std::string m_who;
    uint64_t m_id = 0; // 0: not taken
};

// A local calendar date and time of day, with fractional seconds.
struct DateTime {
    int Year = 1970, Month = 1, Day = 1;
    int Hour = 0, Minute = 0;
    double Second = 0; // with its fraction

    int Millisecond() const;
    int DayOfWeek() const; // 0 = Sunday
    // Seconds since 1970-01-01 00:00 of the same (local) calendar; for differences and ordering.
    double ToSeconds() const;
    static DateTime FromSeconds(double seconds);
    DateTime AddSeconds(double seconds) const { return FromSeconds(ToSeconds() + seconds); }
    DateTime Date() const { return {Year, Month, Day, 0, 0, 0}; }
    std::string ToString() const; // "YYYY-MM-DD hh:mm:ss.mmm"

    friend bool operator<(const DateTime& a, const DateTime& b) { return a.ToSeconds() < b.ToSeconds(); }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ToSeconds() == b.ToSeconds(); }
};

class Clock {
public:
    static DateTime Now();
    // Tests: a fixed time that moves only when told, or (followFrames) with the World's unscaled
    // frame time, as a device's clock would during a simulated session.
    static void SetFixed(const DateTime& now, bool followFrames = false);
    static void SetSource(std::function<DateTime()> source);
    static void UseSystem();
    static bool IsSimulated();
    static void Advance(double seconds);          // moves a fixed clock on; no effect on the system clock
    static void AdvanceWithFrame(double seconds); // called by the World: moves a clock that follows frames
};

} // namespace engine
