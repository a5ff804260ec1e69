#pragma once
// A list of listeners that a UI element calls (a button's click). Listeners are removed by the
// id AddListener gave; those added or removed while it is invoked take effect the next time.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener) {
        m_listeners.push_back({m_nextId, std::move(listener)});
        return m_nextId++;
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->id == id) {
                m_listeners.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        auto snapshot = m_listeners;
        for (auto& entry : snapshot)
            if (entry.call) entry.call(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 1;
};

} // namespace engine
