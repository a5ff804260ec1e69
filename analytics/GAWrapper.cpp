#include "analytics/GAWrapper.h"

#include "engine/core/Log.h"
#include "framework/utils/NumberText.h"

namespace bp {

using sdk::AnalyticsSdk;
using sdk::ProgressionStatus;
using sdk::ResourceFlow;

void GAWrapper::Design(const std::string& eventId) {
    AnalyticsSdk::AddDesignEvent(eventId);
}
void GAWrapper::Progress(ProgressionStatus status, const std::string& a, int level) {
    AnalyticsSdk::AddProgressionEvent(status, a, Num(level));
}
void GAWrapper::Progress(ProgressionStatus status, const std::string& a, const std::string& b, int level) {
    AnalyticsSdk::AddProgressionEvent(status, a, b, Num(level));
}
void GAWrapper::Resource(ResourceFlow flow, const std::string& currency, float amount,
                         const std::string& itemType, const std::string& itemId) {
    AnalyticsSdk::AddResourceEvent(flow, currency, amount, itemType, itemId);
}

// The SDK deals in strings, so the default goes in as text and the answer is parsed. The default
// is returned in two cases: remote values are not ready, or TryParseInt32 rejects the text. A
// stored "25" gives 25, while "abc" gives the default.
int GAWrapper::GetRemoteInt(const std::string& key, int defaultValue) {
    if (!AnalyticsSdk::IsRemoteConfigsReady()) return defaultValue;
    int32_t value = 0;
    if (TryParseInt32(AnalyticsSdk::GetRemoteConfigsValueAsString(key, Num(defaultValue)), value))
        return value;
    return defaultValue;
}

// There is no parsing here, so the text the SDK returns is passed on unchanged, even when it is
// empty.
std::string GAWrapper::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    if (!AnalyticsSdk::IsRemoteConfigsReady()) return defaultValue;
    return AnalyticsSdk::GetRemoteConfigsValueAsString(key, defaultValue);
}

void GAWrapper::Awake() {
    if (!ClaimInstance()) return;
    AnalyticsSdk::Initialize();
    m_listener = AnalyticsSdk::AddRemoteUpdatedListener(&GAWrapper::onCommandCenterUpdate);
    onCommandCenterUpdate();
    InitABTest();
}

void GAWrapper::OnDestroy() {
    if (!IsInstance()) return;
    AnalyticsSdk::RemoveRemoteUpdatedListener(m_listener);
    ReleaseInstance();
}

// Nothing is stored here: the getters ask the SDK on each call, so new values count from the next
// read.
void GAWrapper::onCommandCenterUpdate() {
    engine::Log::Info("onCommandCenterUpdate");
    if (!AnalyticsSdk::IsRemoteConfigsReady()) engine::Log::Info("IsCommandCenterReady false");
}

void GAWrapper::InitABTest() {
    // Inside this class the plain name ABTest means the member, so the type needs its namespace.
    ABTest = std::make_unique<bp::ABTest>();
    ABTest->Init();
    // Sent after Init, because until then the flag holds the constructor's default of false and
    // not the player's group.
    AnalyticsSdk::SetCustomDimension01(ABTest->UseALevel.Value() ? "level-a" : "level-b");
}

void GAWrapper::OnProgressionClickNextLevel(int levelNumber) {
    engine::Log::Info("next level:" + Num(levelNumber));
    Progress(Complete, "resultPage", "next level", levelNumber);
}

// Reads the whole record and moves neither take position, so it can be called at any moment
// without changing what the next take returns.
std::vector<std::string> GAWrapper::Events() const {
    std::vector<std::string> out;
    for (const sdk::AnalyticsEvent& e : AnalyticsSdk::Recorded())
        out.push_back(e.ToString());
    return out;
}

namespace {
// Returns copies of the events after position taken and moves it to the end. With taken at 3 and
// five events recorded, it returns the last two and sets taken to 5; a call straight after returns
// none.
std::vector<sdk::AnalyticsEvent> Since(size_t& taken) {
    const auto& all = AnalyticsSdk::Recorded();
    // Also keeps the start iterator within range: with taken at 5 and two events recorded, reading
    // restarts at 0 and returns both.
    if (taken > all.size()) taken = 0; // a new run of the service
    std::vector<sdk::AnalyticsEvent> out(all.begin() + static_cast<std::ptrdiff_t>(taken), all.end());
    taken = all.size();
    return out;
}
} // namespace

std::vector<std::string> GAWrapper::TakeEvents() {
    std::vector<std::string> out;
    for (const sdk::AnalyticsEvent& e : Since(m_linesTaken))
        out.push_back(e.ToString());
    return out;
}

// Has its own position, so an event already returned by TakeEvents as a line is still returned
// here once as a record.
std::vector<sdk::AnalyticsEvent> GAWrapper::TakeEventRecords() {
    return Since(m_recordsTaken);
}

} // namespace bp
