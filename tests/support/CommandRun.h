#pragma once
// Runs a command's main function in the test's process with its standard output and error
// captured, as a user would see them.

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The WebAssembly test programs run under Node, where a program's own standard streams cannot be
// captured (the commands are desktop tools): tests that run a command skip there, saying so.
#ifdef __EMSCRIPTEN__
#define BP_SKIP_WITHOUT_STREAM_CAPTURE() GTEST_SKIP() << "standard streams cannot be captured under Node"
#else
#define BP_SKIP_WITHOUT_STREAM_CAPTURE() static_cast<void>(0)
#endif

namespace engine::test {

struct CommandResult {
    int Status = -1;
    std::string Out, Err;
};

template <class Main> CommandResult RunCommand(Main&& main, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    CommandResult r;
    r.Status = main(static_cast<int>(argv.size()), argv.data());
    r.Out = ::testing::internal::GetCapturedStdout();
    r.Err = ::testing::internal::GetCapturedStderr();
    return r;
}

} // namespace engine::test
