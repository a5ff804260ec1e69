/*
 * Builds the waits and the parent-child links that RoutineScheduler acts on: the free functions
 * stamp a deadline and the current frame, and ChildAwaiter runs a child at once and links it to
 * its parent only if it has to wait.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

bool Routine::ChildAwaiter::await_suspend(Handle awaiting) {
    parent = awaiting;
    child.resume();
    if (child.done()) {
        // Copied out first: the promise dies with the frame.
        error = child.promise().error;
        child.destroy();
        child = {};
        return false; // the child ended without waiting: go straight on
    }
    // From here the parent's promise owns the child's frame, and the scheduler follows this link
    // to resume the child instead of the parent.
    parent.promise().child = child;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, Time::FrameCount(), nullptr};
    child = {};
    return true;
}

// Exchanging childError empties it, so a failure caught here cannot surface again at the parent's
// next co_await.
void Routine::ChildAwaiter::await_resume() {
    // A child that waited reports its end through the parent's promise (see RoutineScheduler).
    if (!error && parent) error = std::exchange(parent.promise().childError, {});
    if (error) std::rethrow_exception(error);
}

detail::WaitAwaiter Seconds(double t) {
    return {RoutineWait{RoutineWait::Kind::Scaled, Time::GameTime() + t, Time::FrameCount(), nullptr}};
}

detail::WaitAwaiter RealSeconds(double t) {
    return {RoutineWait{RoutineWait::Kind::Unscaled, Time::UnscaledTime() + t, Time::FrameCount(), nullptr}};
}

detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, Time::FrameCount(), nullptr}};
}

detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, Time::FrameCount(), nullptr}};
}

detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {RoutineWait{RoutineWait::Kind::Until, 0, Time::FrameCount(), std::move(predicate)}};
}

} // namespace engine
