/*
 * Keeps one mutex-guarded queue of calls. Draining swaps the queue out under the lock and runs the
 * batch unlocked, so a running call can post again without deadlocking.
 */
#include "sdk/MainThread.h"

#include <mutex>
#include <vector>

namespace sdk {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
} // namespace

void MainThread::Post(std::function<void()> call) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(call));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(g_mutex);
        calls.swap(g_queue);
    }
    for (auto& call : calls)
        if (call) call();
}

void MainThread::Clear() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

size_t MainThread::Pending() {
    std::lock_guard lock(g_mutex);
    // A batch being run has already left the queue and does not count.
    return g_queue.size();
}

} // namespace sdk
