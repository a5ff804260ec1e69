#pragma once
// Work off the main thread for the searches the game asks of the solver: the work must hold its
// own copies and never touch the scene. The browser build has no threads (a thread that never
// starts would leave the game waiting for ever), so there the work runs at once.

#include <future>
#include <utility>

namespace bp {

template <class F> auto RunInBackground(F work) -> std::future<decltype(work())> {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::promise<decltype(work())> done;
    done.set_value(work());
    return done.get_future();
#else
    return std::async(std::launch::async, std::move(work));
#endif
}

} // namespace bp
