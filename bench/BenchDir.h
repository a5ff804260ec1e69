#pragma once
// A fresh folder for a benchmark's files, removed at the end of its scope: under
// $BLOCKPARK_BENCH_DIR when set (to measure a particular disk), else the system's temporary folder.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace bench {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("BLOCKPARK_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "blockpark-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
        m_path = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace bench
