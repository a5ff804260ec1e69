#pragma once
// Runs the test under way again in a child process of this program, on a virtual X display when
// there is none here, and takes its verdict: a GL driver's own allocations then never count as
// this program's leaks, and tests that need a display run on a machine without one.

#include "support/ProgramRun.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bp::testing {

// Whether this process is the child that `variable` marks.
inline bool IsChildRun(const char* variable) {
    return std::getenv(variable) != nullptr;
}

// In the parent: runs the current test in a child and answers true, with `skip` set when it cannot
// run (no display and no xvfb-run). In the child: answers false, and the test runs here.
inline bool RanInAChild(const char* variable, std::string& skip) {
    if (IsChildRun(variable)) return false;
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> argv = {self, std::string("--gtest_filter=") + info->test_suite_name() + "." +
                                               info->name()};
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (!OnPath("xvfb-run")) {
            skip = "no display and xvfb-run is not installed (Debian package xvfb)";
            return true;
        }
        argv.insert(argv.begin(), {"xvfb-run", "-a", "-s", "-screen 0 1280x1280x24"});
    }
    const ProgramResult run = Run(argv, {{variable, "1"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << run.Output;
    return true;
}

} // namespace bp::testing
