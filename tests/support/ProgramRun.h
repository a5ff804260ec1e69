#pragma once
// Runs the blockpark program (found through BLOCKPARK_BIN) under a virtual X display, as the
// desktop tests need: arguments passed as a vector, never through a shell.

#include "support/TempDir.h"

#include <map>
#include <string>
#include <vector>

namespace bp::testing {

struct ProgramResult {
    int ExitCode = -1;  // -1: it could not be started or did not exit normally
    std::string Output; // standard output and error, interleaved
};

// Whether a program is found on PATH.
bool OnPath(const std::string& program);

// The blockpark program of this build.
std::string BlockparkPath();

// Runs argv[0] (searched on PATH) with extra environment variables and waits for it.
ProgramResult Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});

// `xvfb-run -a -s "-screen 0 1280x1280x24" blockpark args...`
ProgramResult RunBlockparkOnXvfb(const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env = {});

// A fresh folder under the system's temporary folder, removed with the object.
using ::engine::test::TempDir;

} // namespace bp::testing
