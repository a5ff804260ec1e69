/*
 * Turns a tripped engine check into a failure of the running test or, inside FailedCheck, into a
 * returned message. Both handlers leave by throwing EngineCheckFailed, so the code behind a
 * tripped check does not run on.
 */
#include "support/engine/EngineChecks.h"

#include "engine/core/Assert.h"

#include <gtest/gtest.h>

namespace engine::test {

namespace {
void FailTheTest(const char* condition, const char* file, int line, const char* message) {
    ADD_FAILURE_AT(file, line) << "engine check failed: " << message << " (" << condition << ")";
    throw EngineCheckFailed(message); // the failing code cannot go on
}

void Report(const char*, const char*, int, const char* message) {
    throw EngineCheckFailed(message);
}

struct InstallHandler : ::testing::Environment {
    void SetUp() override { SetAssertHandler(FailTheTest); }
};
// Registered during static initialization; gtest takes ownership of the environment and calls its
// SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const g_install =
    ::testing::AddGlobalTestEnvironment(new InstallHandler);
} // namespace

std::string FailedCheck(const std::function<void()>& action) {
    AssertHandler previous = SetAssertHandler(Report);
    std::string message;
    try {
        action();
    } catch (const EngineCheckFailed& e) {
        message = e.what();
    }
    SetAssertHandler(previous);
    return message;
}

} // namespace engine::test
