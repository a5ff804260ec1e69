#pragma once
// The car templates "cars/<Prefab>" and the icons "CarSkinIcon/<Icon>" of every row of the skin
// table, registered with the resources. An icon is the car's own model drawn from three quarters,
// on its first load (the shop and the rewards show them, the first screen does not).

#include <string>
#include <vector>

namespace bp::app {

// Reads the skin table through the resources; registers nothing for a row without a name.
// Answers the icons' paths, for loading them ahead of their first showing.
std::vector<std::string> RegisterCarTemplates();

} // namespace bp::app
