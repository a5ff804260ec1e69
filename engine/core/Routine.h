#pragma once
// Timed routines as C++20 coroutines. A function returning Routine may `co_await` Seconds(t)
// (scaled game time), RealSeconds(t) (unscaled), NextFrame(), EndOfFrame(), Until(predicate) or
// another Routine (runs it to its end first). Routines are started on a component, which owns them.
//
// A routine that throws fails: the error is thrown again from the co_await of the parent that
// awaits it, whether the child failed before its first wait or after one, exactly as a plain call
// would. A parent may catch it and go on; one that does not fails in turn, and the outermost
// routine logs the error once and stops.

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind { None, Scaled, Unscaled, NextFrame, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double until = 0;   // for Scaled / Unscaled
    uint64_t frame = 0; // the frame in which the wait began
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        coro::coroutine_handle<promise_type> child;
        std::exception_ptr error;      // this routine's own failure
        std::exception_ptr childError; // the failure of the child it awaited, for its co_await

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return static_cast<bool>(m_handle); }

    // `co_await otherRoutine()` inside a routine: the child runs until it ends, then the parent
    // goes on (or meets the child's failure).
    struct ChildAwaiter {
        Handle child;
        Handle parent{};
        std::exception_ptr error{};
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle awaiting);
        void await_resume();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits t seconds of scaled game time, counted from the current frame; resumes on the first later
// frame at or after that time. A time scale of 0 holds it.
detail::WaitAwaiter Seconds(double t);
// The same in unscaled time: not held by the time scale.
detail::WaitAwaiter RealSeconds(double t);
detail::WaitAwaiter NextFrame();
// Resumes after this frame has been rendered.
detail::WaitAwaiter EndOfFrame();
// Resumes on the first later frame on which the predicate answers true.
detail::WaitAwaiter Until(std::function<bool()> predicate);

} // namespace engine
