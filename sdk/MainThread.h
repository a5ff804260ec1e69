#pragma once
// Hands work from an SDK's own context to the engine's main thread: Post may be called from
// any thread; the posted calls run, in order, when the main thread drains the queue at the
// start of a frame. Without threads (the browser) posting and draining simply alternate.

#include <functional>

namespace sdk {

class MainThread {
public:
    static void Post(std::function<void()> call);
    // Runs every call posted so far (calls posted while draining run in the next drain).
    static void Drain();
    static void Clear();
    static size_t Pending();
};

} // namespace sdk
