#pragma once
// Connects the level check to the real game: solutions are replayed through the headless game
// (the scenario runner), not only through the tools' own model of the rules.

namespace bp::tools {

void UseRealGameReplay();

} // namespace bp::tools
