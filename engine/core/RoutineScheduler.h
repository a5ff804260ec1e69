#pragma once
// The scene's routines: which component owns each one, what it waits for, and resuming the ones
// whose wait is over. A routine awaiting a child runs the child to its end first; a failure
// anywhere in the chain is thrown into the awaiting parent (see Routine.h).

#include "engine/core/Routine.h"

#include <vector>

namespace engine {

class Component;
class GameObject;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler(); // frees every routine's frames without resuming them
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; answers 0 when it ended there.
    RoutineId Start(Component* owner, Routine::Handle handle);
    void Stop(Component* owner, RoutineId id);
    void StopAll(Component* owner);
    bool Any() const;
    // Whether one is live whose owner is not on `except` (null: any owner counts).
    bool AnyOutside(const GameObject* except) const;
    // Frees every routine without resuming it.
    void Clear();
    // The earliest end of a wait on scaled and on unscaled time (infinity when none); waits for
    // a frame or a condition have no time.
    void EarliestTimedWaits(double& scaled, double& unscaled) const;

    // Resumes each routine whose wait is over (the end-of-frame waits in their own step); ones
    // started meanwhile wait for a later step.
    void ResumeDue(bool endOfFrame);

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };

    Entry* Find(RoutineId id, size_t hint);
    void Resume(size_t index);
    void Remove(Entry* entry);

    std::vector<Entry> m_entries;
    RoutineId m_nextId = 1;
};

} // namespace engine
