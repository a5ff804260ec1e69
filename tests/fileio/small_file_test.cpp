// Reading a small outside file: what is read, and what is refused unread (a device, a pipe, a
// folder, a link to one of them, a file over the cap) without blocking or filling memory.

#include "fileio/SmallFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace bp::fileio {
namespace {

namespace fs = std::filesystem;

TEST(SmallFile, ReadsARegularFileUpToTheCapAndRefusesWhatIsNotOne) {
    engine::test::TempDir dir;
    const std::string file = dir / "remote.json", big = dir / "big.json", empty = dir / "empty.json";
    std::ofstream(file) << R"({"show_ad": 0})";
    std::ofstream(big) << std::string(1025, ' ');
    std::ofstream(empty) << "";
    const std::string fifo = dir / "fifo", toZero = dir / "zero.json", toFile = dir / "link.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", toZero);
    fs::create_symlink(file, toFile);
    struct Case {
        std::string path;
        std::string text;    // when read
        std::string problem; // else the start of the problem
        bool missing = false;
    };
    std::vector<Case> cases = {
        {file, R"({"show_ad": 0})", ""},
        {toFile, R"({"show_ad": 0})", ""}, // a link to a file reads the file
        {empty, "", ""},
        {dir / "exactly.json", std::string(1024, 'x'), ""},
        {big, "", "is larger than 1024 bytes"},
        {toZero, "", "is not a regular file"},
        {"/dev/urandom", "", "is not a regular file"},
        {dir.Path(), "", "is a directory"},
        {dir / "absent.json", "", "does not exist", true},
    };
#ifndef __EMSCRIPTEN__
    // The browser's file system has no pipes: there a FIFO is made as an empty file.
    cases.push_back({fifo, "", "is not a regular file"}); // refused without waiting for a writer
#endif
    std::ofstream(dir / "exactly.json") << std::string(1024, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const SmallFile read = ReadSmallFile(c.path, 1024);
        EXPECT_EQ(read.Read(), c.problem.empty()) << read.Problem;
        EXPECT_EQ(read.Text, c.text);
        EXPECT_EQ(read.Problem.rfind(c.problem, 0), 0u) << read.Problem;
        EXPECT_EQ(read.Missing, c.missing);
    }
}

} // namespace
} // namespace bp::fileio
