// blockpark: plays the game, and runs the developer tools as sub-commands.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

int PlayHeadless() {
    engine::Log::Info("No window frontend in this build yet: running an empty scene headless for one second");
    engine::World world;
    world.Advance(1.0);
    std::printf("blockpark: ran %llu headless frames\n", static_cast<unsigned long long>(engine::Time::FrameCount()));
    return 0;
}

void Usage() {
    std::puts("usage: blockpark            play the game");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        Usage();
        return 0;
    }
    return PlayHeadless();
}
