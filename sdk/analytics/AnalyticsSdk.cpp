#include "sdk/analytics/AnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "fileio/SmallFile.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace sdk {

namespace {
struct State {
    bool initialized = false;
    bool remoteReady = false;
    std::map<std::string, std::string> remote;
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;
    std::string dimension01;
    std::vector<AnalyticsEvent> recorded;
    // Index of the first event TakeRecent has not handed out. The list only grows until a reset
    // replaces it together with this index, so the index never passes its end.
    size_t taken = 0;
    std::shared_ptr<EventSink> sink;
    std::optional<std::pair<std::map<std::string, std::string>, double>> pending; // values, seconds left
};
// Built on the first call, so it is ready even when used during another file's static
// initialization.
State& S() {
    static State s;
    return s;
}

void Record(AnalyticsEvent event) {
    // Replaces the 0 that the Add calls put in the time field.
    event.Time = engine::Clock::Now().ToSeconds();
    State& s = S();
    s.recorded.push_back(event);
    // The list comes first, so the event is in memory even when the sink fails to store it.
    if (s.sink) s.sink->Write(s.recorded.back());
}

std::string AmountText(double v) {
    char buf[32];
    // Six significant digits without trailing zeros: 5 gives "5", 2.5 gives "2.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

std::string AnalyticsEvent::ToString() const {
    std::string out = Kind;
    for (const std::string& t : Texts)
        out += ":" + t;
    if (Kind == "resource") out += ":" + AmountText(Value);
    return out;
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    return "";
}

const char* ResourceFlowName(ResourceFlow flow) {
    return flow == ResourceFlow::Source ? "source" : "sink";
}

void AnalyticsSdk::Initialize() {
    S().initialized = true;
}
bool AnalyticsSdk::IsInitialized() {
    return S().initialized;
}
void AnalyticsSdk::Reset() {
    // Listener ids restart at 1 as well, so an id from before the reset no longer identifies its
    // listener.
    S() = State{};
}

int AnalyticsSdk::AddRemoteUpdatedListener(std::function<void()> listener) {
    State& s = S();
    int id = s.nextListener++;
    s.listeners[id] = std::move(listener);
    return id;
}
void AnalyticsSdk::RemoveRemoteUpdatedListener(int id) {
    S().listeners.erase(id);
}
bool AnalyticsSdk::IsRemoteConfigsReady() {
    return S().remoteReady;
}
std::string AnalyticsSdk::GetRemoteConfigsValueAsString(const std::string& key,
                                                        const std::string& defaultValue) {
    const State& s = S();
    auto it = s.remote.find(key);
    return s.remoteReady && it != s.remote.end() ? it->second : defaultValue;
}

void AnalyticsSdk::SetCustomDimension01(const std::string& value) {
    S().dimension01 = value;
}
const std::string& AnalyticsSdk::CustomDimension01() {
    return S().dimension01;
}

void AnalyticsSdk::AddDesignEvent(const std::string& eventId) {
    Record({0, "design", {eventId}, 0});
}
void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                       std::optional<std::string> p3) {
    AnalyticsEvent e{0, "progression", {ProgressionStatusName(status), p1, p2}, 0};
    // An absent third text leaves three entries, not an empty fourth, so the string form ends
    // without a stray colon.
    if (p3) e.Texts.push_back(*p3);
    Record(std::move(e));
}
void AnalyticsSdk::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId) {
    // A Source flow of 5 "gems" with type "shop" and id "pack" reads
    // "resource:source:gems:shop:pack:5".
    Record({0, "resource", {ResourceFlowName(flow), currency, itemType, itemId}, amount});
}

void AnalyticsSdk::DeliverRemoteValues(const std::map<std::string, std::string>& values) {
    State& s = S();
    for (const auto& [k, v] : values)
        s.remote[k] = v;
    // Set before the listeners run, because until then every lookup answers its default.
    s.remoteReady = true;
    // A listener may remove itself while being told.
    auto listeners = s.listeners;
    // Works on the copy: a listener removed during this loop is still called this once, and one
    // added during it waits for the next delivery.
    for (auto& [id, l] : listeners)
        if (l) l();
}
// There is a single slot, so scheduling again drops values still waiting and starts a new
// countdown. Even with 0 seconds, delivery happens in the next Tick, not here.
void AnalyticsSdk::ScheduleRemoteValues(std::map<std::string, std::string> values, double seconds) {
    S().pending = std::make_pair(std::move(values), seconds);
}

bool AnalyticsSdk::ParseRemoteText(const std::string& text, std::map<std::string, std::string>& out,
                                   std::string& why) {
    // Exceptions are turned off, so malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Collected apart from `out`, which stays untouched when a later entry is refused. One
    // fraction, boolean, null or nested value refuses the whole object; 12 becomes "12".
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : j.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number_integer())
            values[key] = std::to_string(value.get<int64_t>());
        else {
            why = "the value of \"" + key.substr(0, 40) + "\" is neither a text nor a whole number";
            return false;
        }
    }
    out = std::move(values);
    return true;
}

void AnalyticsSdk::LoadRemoteFile(const std::string& path, double seconds) {
    const bp::fileio::SmallFile file = bp::fileio::ReadSmallFile(path, kMaxRemoteFileBytes);
    if (file.Missing) return;
    if (!file.Read()) {
        engine::Log::Warning("Remote values " + path + " ignored (it " + file.Problem +
                             "): every value keeps its default");
        return;
    }
    std::map<std::string, std::string> values;
    std::string why;
    if (!ParseRemoteText(file.Text, values, why)) {
        engine::Log::Warning("Remote values " + path + " ignored (" + why +
                             "): every value keeps its default");
        return;
    }
    ScheduleRemoteValues(std::move(values), seconds);
}

void AnalyticsSdk::Tick(double seconds) {
    State& s = S();
    if (!s.pending) return;
    // With 0.5 seconds scheduled and ticks of 0.2, about 0.3 and 0.1 remain, and the third tick
    // delivers.
    s.pending->second -= seconds;
    if (s.pending->second > 0) return;
    auto values = std::move(s.pending->first);
    // The slot is emptied before the listeners run, so a set that one of them schedules is not
    // wiped afterwards.
    s.pending.reset();
    DeliverRemoteValues(values);
}

void AnalyticsSdk::SetEventSink(std::shared_ptr<EventSink> sink) {
    S().sink = std::move(sink);
}
std::vector<AnalyticsEvent> AnalyticsSdk::TakeRecent() {
    State& s = S();
    // With 3 taken and 5 recorded, this copies the fourth and fifth and moves the index to 5. The
    // full list keeps them all.
    std::vector<AnalyticsEvent> out(s.recorded.begin() + static_cast<std::ptrdiff_t>(s.taken),
                                    s.recorded.end());
    s.taken = s.recorded.size();
    return out;
}
const std::vector<AnalyticsEvent>& AnalyticsSdk::Recorded() {
    return S().recorded;
}

} // namespace sdk
