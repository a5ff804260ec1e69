#pragma once
// Engine checks in tests: every test program over the engine fails the running test when an engine
// check fails (EngineChecks.cpp installs the handler); a test that means to trip one asks FailedCheck.

#include <functional>
#include <stdexcept>
#include <string>

namespace engine::test {

struct EngineCheckFailed : std::logic_error {
    using std::logic_error::logic_error;
};

// Runs `action`; answers the message of the engine check it tripped, or empty when none did.
std::string FailedCheck(const std::function<void()>& action);

} // namespace engine::test
