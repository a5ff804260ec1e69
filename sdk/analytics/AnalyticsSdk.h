#pragma once
// Our analytics service stand-in: design, progression and resource events, a custom dimension,
// and remote configuration values delivered as texts by key. Events are kept for the runner and
// handed to an event sink (the durable event file); remote values become ready when delivered.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };

// One analytics event as the service records it. Kind is "design", "progression" or "resource".
// Texts: design [event id]; progression [status, texts...]; resource [flow, currency, item type,
// item id] with the amount in Value.
struct AnalyticsEvent {
    double Time = 0; // wall-clock seconds since 1970 (local calendar)
    std::string Kind;
    std::vector<std::string> Texts;
    double Value = 0;

    // "kind:text:text…", with the value appended for resource events.
    std::string ToString() const;
    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

// Where recorded events go besides the in-memory list (the durable event file).
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
};

const char* ProgressionStatusName(ProgressionStatus status);
const char* ResourceFlowName(ResourceFlow flow);

class AnalyticsSdk {
public:
    static void Initialize();
    static bool IsInitialized();
    // Forgets everything: events, dimension, remote values, listeners, sink (a new app run).
    static void Reset();

    // Remote configuration.
    static int AddRemoteUpdatedListener(std::function<void()> listener);
    static void RemoveRemoteUpdatedListener(int id);
    static bool IsRemoteConfigsReady();
    static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);

    static void SetCustomDimension01(const std::string& value);
    static const std::string& CustomDimension01();

    static void AddDesignEvent(const std::string& eventId);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                    std::optional<std::string> p3 = std::nullopt);
    static void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);

    // Stand-in controls. Delivers remote values (merged over earlier ones), makes them ready and
    // notifies the listeners.
    static void DeliverRemoteValues(const std::map<std::string, std::string>& values);
    // Delivers them after `seconds` of the service's time, as a fetch that takes a moment.
    static void ScheduleRemoteValues(std::map<std::string, std::string> values, double seconds);
    // Reads remote values from a JSON object file of keys to texts or numbers and schedules them;
    // no file: nothing. A file that is not such an object, not a regular file or larger than
    // kMaxRemoteFileBytes logs one line and delivers nothing.
    static void LoadRemoteFile(const std::string& path, double seconds);
    static constexpr size_t kMaxRemoteFileBytes = size_t{1} << 20;
    static bool ParseRemoteText(const std::string& text, std::map<std::string, std::string>& out,
                                std::string& why);
    // Advances the service's time (the SDK system calls it every frame).
    static void Tick(double seconds);
    static void SetEventSink(std::shared_ptr<EventSink> sink);
    // Events recorded since the last take.
    static std::vector<AnalyticsEvent> TakeRecent();
    // Every event of this run.
    static const std::vector<AnalyticsEvent>& Recorded();
};

} // namespace sdk
