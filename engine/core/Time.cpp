#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

namespace engine {

std::vector<std::string> Time::Holders() {
    std::vector<std::string> out;
    for (const auto& hold : s.holds)
        out.push_back(hold.second);
    return out;
}

namespace {
// Ids are never reused, also across Worlds, so a hold of an earlier World cannot release a new one.
uint64_t g_nextHold = 1;
} // namespace

void TimeHold::Take() {
    if (IsTaken()) return;
    m_id = g_nextHold++;
    Time::s.holds.emplace_back(m_id, m_who);
}

void TimeHold::Release() {
    if (m_id == 0) return;
    std::erase_if(Time::s.holds, [this](const auto& hold) { return hold.first == m_id; });
    m_id = 0;
}

bool TimeHold::IsTaken() const {
    if (m_id == 0) return false;
    for (const auto& hold : Time::s.holds)
        if (hold.first == m_id) return true;
    return false;
}

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day last: 1970-01-01 becomes year 1969 with
    // day-of-year 306, and the parts add up to 719468, which the final subtraction brings to 0.
    y -= m <= 2;
    // Integer division rounds toward zero, so the shift is what puts year -1 in era -1 instead of
    // era 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing: the era's last day gives (146096 - 100 + 4 - 1) /
    // 365 = 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

struct ClockState {
    std::function<DateTime()> source;
    std::optional<double> fixedSeconds;
    bool followFrames = false;
};
ClockState& State() {
    static ClockState state;
    return state;
}

DateTime SystemNow() {
    auto now = std::chrono::system_clock::now();
    auto secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec + static_cast<double>(micros) / 1e6};
}
} // namespace

int DateTime::Millisecond() const {
    double frac = Second - std::floor(Second);
    // Truncates, so 12.9996 seconds gives 999 and does not carry into the next second.
    return std::min(999, static_cast<int>(frac * 1000.0));
}

int DateTime::DayOfWeek() const {
    int64_t days = DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day));
    // The remainder lies between -6 and 6; adding 11 keeps it positive, so day 0 gives 4 and day
    // -1 gives 3.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

double DateTime::ToSeconds() const {
    int64_t days = DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day));
    return static_cast<double>(days) * 86400.0 + Hour * 3600.0 + Minute * 60.0 + Second;
}

DateTime DateTime::FromSeconds(double seconds) {
    // Floor rather than truncation: -1 second is day -1 with 86399 seconds left, hence 1969-12-31
    // 23:59:59.
    double dayPart = std::floor(seconds / 86400.0);
    double rest = seconds - dayPart * 86400.0;
    DateTime out;
    CivilFromDays(static_cast<int64_t>(dayPart), out.Year, out.Month, out.Day);
    out.Hour = static_cast<int>(rest / 3600.0);
    rest -= out.Hour * 3600.0;
    out.Minute = static_cast<int>(rest / 60.0);
    out.Second = rest - out.Minute * 60.0;
    // Rounding in the divisions above can leave a tiny negative remainder.
    if (out.Second < 0) out.Second = 0;
    return out;
}

std::string DateTime::ToString() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Year, Month, Day, Hour, Minute,
                  static_cast<int>(Second), Millisecond());
    return buf;
}

DateTime Clock::Now() {
    ClockState& st = State();
    if (st.fixedSeconds) return DateTime::FromSeconds(*st.fixedSeconds);
    if (st.source) return st.source();
    return SystemNow();
}

void Clock::SetFixed(const DateTime& now, bool followFrames) {
    State().fixedSeconds = now.ToSeconds();
    State().followFrames = followFrames;
    State().source = nullptr;
}

void Clock::AdvanceWithFrame(double seconds) {
    if (State().fixedSeconds && State().followFrames) *State().fixedSeconds += seconds;
}

void Clock::SetSource(std::function<DateTime()> source) {
    State().fixedSeconds.reset();
    // An empty source leaves Now on the system clock and IsSimulated false.
    State().source = std::move(source);
}

void Clock::UseSystem() {
    State().fixedSeconds.reset();
    State().followFrames = false;
    State().source = nullptr;
}

bool Clock::IsSimulated() {
    return State().fixedSeconds.has_value() || State().source != nullptr;
}

void Clock::Advance(double seconds) {
    if (State().fixedSeconds) *State().fixedSeconds += seconds;
}

} // namespace engine
