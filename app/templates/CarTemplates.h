#pragma once
// The car templates "cars/<Prefab>" and the icons "CarSkinIcon/<Icon>" of every row of the skin
// table, registered with the resources. An icon is the car's own model drawn from three quarters.

namespace bp::app {

// Reads the skin table through the resources; registers nothing for a row without a name.
void RegisterCarTemplates();

} // namespace bp::app
