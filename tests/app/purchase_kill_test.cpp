// The shop's purchase killed with SIGKILL while its roulette turns, the game a real program on a
// real SQLite store: the file holds the coins spent, the count and the car won together, or none.

#include "framework/attributes/IntListAttrValue.h"
#include "support/ProgramRun.h"
#ifdef BLOCKPARK_HAS_SQLITE
#include "engine/store/SqliteSettingsStore.h"
#endif

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bp::testing {
namespace {

#ifdef BLOCKPARK_HAS_SQLITE

// Runs `blockpark sim SCRIPT --store STORE`, reads its output until the `flushes`-th "flushed"
// line and kills it there. False when it ended before that.
bool KillAfterFlush(const std::string& script, const std::string& store, int flushes) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = BlockparkPath(), sim = "sim", scriptArg = script, flag = "--store",
                storeArg = store;
    char* argv[] = {program.data(), sim.data(), scriptArg.data(), flag.data(), storeArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return false;
    }
    FILE* lines = fdopen(out[0], "r");
    int seen = 0;
    char line[65536];
    while (seen < flushes && std::fgets(line, sizeof line, lines))
        seen += std::string(line) == "flushed\n";
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::fclose(lines);
    return seen == flushes;
}

TEST(PurchaseKill, AKillMidRouletteLeavesTheSpendAndTheCarTogether) {
    TempDir dir;
    const std::string script = dir / "buy.txt";
    // The roulette turns for about 4 s; a flush every 0.4 s of it marks a moment to kill.
    {
        std::ofstream out(script);
        out << "store-int Coins 1000\nrestart\nlevel 4\nclick SkinButton\nwait 0.5\nclick Buy100Button\n";
        for (int i = 0; i < 10; ++i)
            out << "frames " << 1 + i * 3 << "\nflush\n";
        out << "wait 60\n";
    }
    for (int flushes : {1, 2, 4, 7, 10}) {
        SCOPED_TRACE(flushes);
        TempDir run;
        const std::string store = run / "settings.db";
        ASSERT_TRUE(KillAfterFlush(script, store, flushes)) << "the run ended early";
        engine::SqliteSettingsStore read(store);
        EXPECT_EQ(read.GetInt("Coins"), 900);
        EXPECT_EQ(read.GetInt("Page1BuyCount"), 1);
        EXPECT_EQ(IntListAttrValue::Decode(read.GetString("UnlockedSkin")).size(), 1u)
            << read.GetString("UnlockedSkin");
    }
}

#endif

} // namespace
} // namespace bp::testing
