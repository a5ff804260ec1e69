#pragma once
// Checks of the engine's own invariants (a reference used after its object died, a scene list
// out of step with its objects). A failed check calls the installed handler with the condition,
// the place and a message; the default handler logs the failure and aborts, and the test
// programs install one that fails the running test. A handler that returns aborts as well.
//
// The checks stay on in release builds: each is one compare on a path that is already taken,
// and an invariant that is broken is cheaper to stop at its cause than to meet later as
// corrupted memory on a player's phone.

namespace engine {

using AssertHandler = void (*)(const char* condition, const char* file, int line, const char* message);

// Installs a handler (null restores the default); returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

namespace detail {
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line, const char* message);
} // namespace detail

} // namespace engine

#define BP_ASSERT(condition, message)                                                                        \
    do {                                                                                                     \
        if (!(condition)) [[unlikely]]                                                                       \
            ::engine::detail::AssertFailed(#condition, __FILE__, __LINE__, message);                         \
    } while (false)
