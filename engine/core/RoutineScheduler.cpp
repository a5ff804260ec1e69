#include "engine/core/RoutineScheduler.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <limits>
#include <string>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;

// A routine and the children it awaits, innermost last.
void DestroyChain(Routine::Handle h) {
    while (h) {
        // The link sits in the promise inside the frame, so it is read before the frame is
        // destroyed.
        Routine::Handle child = h.promise().child;
        h.destroy();
        h = child;
    }
}

void LogFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}

bool WaitSatisfied(const RoutineWait& w, bool endOfFrame) {
    using K = RoutineWait::Kind;
    uint64_t frame = Time::FrameCount();
    if (w.kind == K::EndOfFrame) return endOfFrame && frame >= w.frame;
    // Waits other than EndOfFrame need a later frame: one begun in frame 10 is refused throughout
    // frame 10, even with its deadline past, and can first pass in frame 11.
    if (endOfFrame || frame <= w.frame) return false;
    switch (w.kind) {
    case K::None:
    case K::NextFrame:
        return true;
    case K::Scaled:
        return Time::GameTime() + kTimeEpsilon >= w.until;
    case K::Unscaled:
        return Time::UnscaledTime() + kTimeEpsilon >= w.until;
    case K::Until:
        return !w.predicate || w.predicate();
    default:
        return false;
    }
}
} // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    // The list is emptied before the frames are destroyed, so destructors of their locals find no
    // entries here.
    std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    for (Entry& e : entries)
        DestroyChain(e.handle);
}

RoutineId RoutineScheduler::Start(Component* owner, Routine::Handle handle) {
    RoutineId id = m_nextId++;
    m_entries.push_back(Entry{id, owner, handle});
    Resume(m_entries.size() - 1);
    return id;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id, size_t hint) {
    // Entries may move while a routine runs (it may start others): look it up by id.
    if (hint < m_entries.size() && m_entries[hint].id == id) return &m_entries[hint];
    for (Entry& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

void RoutineScheduler::Remove(Entry* entry) {
    DestroyChain(entry->handle);
    m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
}

void RoutineScheduler::Resume(size_t index) {
    RoutineId id = m_entries[index].id;
    Entry* entry = &m_entries[index];
    entry->running = true;
    for (;;) {
        Routine::Handle leaf = entry->handle;
        Routine::Handle parent{};
        while (leaf.promise().child) {
            parent = leaf;
            leaf = leaf.promise().child;
        }
        leaf.resume();
        entry = Find(id, index);
        BP_ASSERT(entry, "a running routine left the scheduler's list");
        // A leaf that is not done has reached a new wait; a stopped routine goes no further even
        // if its child has just ended.
        if (entry->stopped || !leaf.done()) break;
        std::exception_ptr error = leaf.promise().error;
        if (!parent) { // the routine itself ended
            if (error) LogFailure(error);
            entry->stopped = true;
            break;
        }
        // A child ended: its parent goes on at once, and meets the child's failure, if any, at its
        // co_await.
        leaf.destroy();
        // Unlinking makes the parent the leaf on the next turn of the loop.
        parent.promise().child = {};
        parent.promise().wait = {};
        parent.promise().childError = error;
    }
    entry->running = false;
    if (entry->stopped) Remove(entry);
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
    // Ids are copied because resuming may add or remove entries; k is a good first guess for Find
    // until an earlier entry is removed.
    std::vector<RoutineId> ids;
    ids.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        ids.push_back(e.id);
    for (size_t k = 0; k < ids.size(); ++k) {
        Entry* e = Find(ids[k], k);
        if (!e || e->stopped || e->running) continue;
        Routine::Handle leaf = e->handle;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        if (WaitSatisfied(leaf.promise().wait, endOfFrame)) Resume(static_cast<size_t>(e - m_entries.data()));
    }
}

void RoutineScheduler::Stop(Component* owner, RoutineId id) {
    for (Entry& e : m_entries) {
        if (e.id != id || e.owner != owner) continue;
        e.stopped = true;
        if (!e.running) Remove(&e); // a running one is removed when it suspends
        return;
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    for (size_t i = 0; i < m_entries.size();) {
        Entry& e = m_entries[i];
        if (e.owner == owner) {
            e.stopped = true;
            if (!e.running) {
                Remove(&e);
                // Erasing moved the next entry into slot i, so i stays put.
                continue;
            }
        }
        ++i;
    }
}

bool RoutineScheduler::AnyOutside(const GameObject* except) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [except](const Entry& e) {
        return !e.stopped && (!e.owner || e.owner->GetGameObject() != except);
    });
}

void RoutineScheduler::EarliestTimedWaits(double& scaled, double& unscaled) const {
    scaled = unscaled = std::numeric_limits<double>::infinity();
    for (const Entry& e : m_entries) {
        if (e.stopped) continue;
        Routine::Handle leaf = e.handle;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        const RoutineWait& w = leaf.promise().wait;
        if (w.kind == RoutineWait::Kind::Scaled) scaled = std::min(scaled, w.until);
        if (w.kind == RoutineWait::Kind::Unscaled) unscaled = std::min(unscaled, w.until);
    }
}

bool RoutineScheduler::Any() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.stopped; });
}

} // namespace engine
