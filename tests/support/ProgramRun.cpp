#include "support/ProgramRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bp::testing {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        fs::path candidate = fs::path(dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string BlockparkPath() {
    // CTest names the build's program folder; run by hand, the tests sit beside the program.
    const char* bin = std::getenv("BLOCKPARK_BIN");
    std::error_code ec;
    fs::path dir = bin && *bin ? fs::path(bin) : fs::read_symlink("/proc/self/exe", ec).parent_path();
    return (dir / "blockpark").string();
}

ProgramResult Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    ProgramResult result;
    TempDir dir;
    std::string log = (fs::path(dir.Path()) / "output.txt").string();

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        size_t eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Under the sanitizers a leak of the program run here fails it with a status of its own (23),
    // apart from the program's own failures; lsan-driver.supp names what a GL driver or a system
    // library may keep to the end of a process. The caller's own options come last and win.
    std::string leaks = "suppressions=" BLOCKPARK_LSAN_SUPPRESSIONS ":exitcode=23";
    std::string& lsan = merged["LSAN_OPTIONS"];
    lsan = lsan.empty() ? leaks : leaks + ':' + lsan;
    for (const auto& [k, v] : env)
        merged[k] = v;
    std::vector<std::string> envText;
    envText.reserve(merged.size());
    for (const auto& [k, v] : merged)
        envText.push_back(k + '=' + v); // NOLINT(performance-inefficient-string-concatenation)
    std::vector<char*> envp, args;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = argv;
    for (auto& a : argText)
        args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    result.Output = text.str();
    return result;
}

ProgramResult RunBlockparkOnXvfb(const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env) {
    std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x1280x24", BlockparkPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, env);
}

} // namespace bp::testing
