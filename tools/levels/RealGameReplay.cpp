/*
 * Installs a hook that reads the layout file anew for each replay and returns what the headless
 * game reports; it has to be called before the hook is first used.
 */
#include "tools/levels/RealGameReplay.h"

#include "app/sim/GameReplay.h"
#include "tools/levels/LevelSet.h"

#include <fstream>
#include <sstream>

namespace bp::tools {

void UseRealGameReplay() {
    SetGameReplayHook(
        [](const std::string& layoutPath, const std::vector<GridPos>& taps, int fps) -> std::string {
            // Binary mode hands the text over unaltered.
            std::ifstream file(layoutPath, std::ios::binary);
            if (!file) return "cannot read " + layoutPath;
            std::stringstream text;
            text << file.rdbuf();
            std::vector<std::pair<int, int>> cells;
            for (const GridPos& t : taps)
                cells.emplace_back(t.X, t.Z);
            return app::ReplayInGame(text.str(), cells, fps);
        });
}

} // namespace bp::tools
