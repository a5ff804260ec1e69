/*
 * Turns the command line into an exit status: 2 with the usage on standard error for bad
 * arguments, 0 after printing help, otherwise whatever the frontend's run returns.
 */
#include "app/desktop/DesktopPlay.h"

#include "app/desktop/DesktopFrontend.h"
#include "app/desktop/PlayOptions.h"

#include <cstdio>
#include <string>

namespace bp::app {

int PlayMain(int argc, char** argv) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "blockpark: %s\n%s", error.c_str(), PlayUsage());
        return 2;
    }
    if (options.Help) {
        std::fputs(PlayUsage(), stdout);
        return 0;
    }
    DesktopFrontend frontend(std::move(options));
    return frontend.Run();
}

} // namespace bp::app
