#pragma once
// The scene's delayed calls: a named call of a component, due at a time of scaled game time,
// run once on the first later frame at or after it, cancelled by name or with its component.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

class DelayedCalls {
public:
    void Add(const Component* owner, std::string name, double due, uint64_t frame,
             std::function<void()> call);
    // One name, or every call of the owner when `all`.
    void Cancel(const Component* owner, std::string_view name, bool all);
    bool Pending(const Component* owner, std::string_view name) const;
    bool Any() const;
    // Whether one is live whose owner is not on `except` (null: any owner counts).
    bool AnyOutside(const GameObject* except) const;
    void Clear() { m_entries.clear(); }
    // When the first live call is due, in scaled game time (infinity when none).
    double EarliestDue() const;

    // Runs the calls due by `now` that were made before `frame`. Calls made meanwhile wait for a
    // later step.
    void RunDue(uint64_t frame, double now);

private:
    struct Entry {
        const Component* owner;
        std::string name;
        double due;
        uint64_t frame;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace engine
