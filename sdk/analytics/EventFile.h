#pragma once
// The analytics stand-in's durable record: an SQLite file with one row per event (time, kind,
// texts, value). Each write is one transaction; the oldest rows go once the file holds more
// than kKeepRows, so it stays small however long the game is played.

#include "sdk/analytics/AnalyticsSdk.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sdk {

class EventFile : public EventSink {
public:
    static constexpr int kKeepRows = 4000;

    // Null, with the reason in `why`, when the file cannot be opened. A file that is damaged or
    // not an event file is moved aside (a warning says where) and a new one takes its place.
    static std::shared_ptr<EventFile> Open(const std::string& path, std::string& why);
    // For reading only: neither creates nor changes the file. Read on one thread at a time.
    static std::shared_ptr<EventFile> OpenToRead(const std::string& path, std::string& why);
    ~EventFile() override;

    void Write(const AnalyticsEvent& event) override;
    // The latest `last` events (oldest first), only those of `kind` when given.
    std::vector<AnalyticsEvent> Read(int last, const std::optional<std::string>& kind) const;
    // Every event, oldest first, one at a time (the file is never held in memory); false, with
    // the reason in `why`, when the file turns out damaged part way.
    bool Each(const std::function<void(const AnalyticsEvent&)>& visit, std::string& why) const;
    size_t Count() const;

private:
    EventFile() = default;
#ifdef BLOCKPARK_HAS_SQLITE
    static std::shared_ptr<EventFile> TryOpen(const std::string& path, int& rc, std::string& why);
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    int m_writes = 0;
    bool m_warned = false;
#endif
};

} // namespace sdk
