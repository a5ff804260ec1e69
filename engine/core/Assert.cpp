/*
 * Routes failed checks through one handler pointer that is never null, so AssertFailed can call it
 * without a test.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {
void LogAndAbort(const char* condition, const char* file, int line, const char* message) {
    Log::Error(std::string("Engine check failed: ") + message + " (" + condition + ") at " + file + ":" +
               std::to_string(line));
    std::abort();
}

// Constant-initialised, so a check that fails during another file's static initialisation already
// finds a handler.
AssertHandler g_handler = LogAndAbort;
} // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = g_handler;
    g_handler = handler ? handler : LogAndAbort;
    // Passing this back to SetAssertHandler undoes the change.
    return previous;
}

namespace detail {
void AssertFailed(const char* condition, const char* file, int line, const char* message) {
    g_handler(condition, file, line, message);
    std::abort(); // a handler that returned: the caller cannot go on
}
} // namespace detail

} // namespace engine
