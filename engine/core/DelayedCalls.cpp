#include "engine/core/DelayedCalls.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void DelayedCalls::Add(const Component* owner, std::string name, double due, uint64_t frame,
                       std::function<void()> call) {
    m_entries.push_back(Entry{owner, std::move(name), due, frame, std::move(call)});
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name, bool all) {
    // Erasing here would shift the entries under RunDue when a running call cancels another.
    for (Entry& e : m_entries)
        if (e.owner == owner && (all || e.name == name)) e.cancelled = true;
}

bool DelayedCalls::Pending(const Component* owner, std::string_view name) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.name == name; });
}

bool DelayedCalls::AnyOutside(const GameObject* except) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [except](const Entry& e) {
        return !e.cancelled && (!e.owner || e.owner->GetGameObject() != except);
    });
}

bool DelayedCalls::Any() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.cancelled; });
}

double DelayedCalls::EarliestDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const Entry& e : m_entries)
        if (!e.cancelled) due = std::min(due, e.due);
    return due;
}

void DelayedCalls::RunDue(uint64_t frame, double now) {
    // By index up to the count at the start: a call may add others (they may move the entries).
    size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[i];
        // A call added in frame 10 with no delay runs in frame 11 at the earliest.
        if (e.cancelled || frame <= e.frame || now + kTimeEpsilon < e.due) continue;
        e.cancelled = true;
        // Moved out because an Add from inside the call may reallocate the entries, and with them
        // the function being run.
        std::function<void()> call = std::move(e.call);
        call();
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.cancelled; });
}

} // namespace engine
