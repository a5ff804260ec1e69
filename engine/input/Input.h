#pragma once
// Pointer input as the backends report it: events in screen pixels (origin bottom-left) queued
// until the frame delivers them, and the current pointer position that the game reads.

#include "engine/math/Vector.h"

#include <deque>

namespace engine {

struct PointerEvent {
    enum class Type { Down, Up, Move };
    Type Kind = Type::Down;
    Vector2 Position;
    int PointerId = 0;
};

namespace detail {
struct InputState {
    std::deque<PointerEvent> queue;
    Vector2 position;
    bool held = false;
};
} // namespace detail

class Input {
public:
    // Backends and tests queue events; the event system takes them at the input step of a frame.
    static void Push(const PointerEvent& e) { s.queue.push_back(e); }
    static bool HasQueued() { return !s.queue.empty(); }
    static bool Pop(PointerEvent& out) {
        if (s.queue.empty()) return false;
        out = s.queue.front();
        s.queue.pop_front();
        return true;
    }
    static void ClearQueue() { s.queue.clear(); }

    // The position of the pointer as of the event being delivered (or the last one).
    static Vector2 PointerPosition() { return s.position; }
    static bool PointerHeld() { return s.held; }
    static void SetPointer(Vector2 position, bool held) {
        s.position = position;
        s.held = held;
    }

private:
    using State = detail::InputState;
    static inline State s;
};

} // namespace engine
