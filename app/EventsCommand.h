#pragma once
// `blockpark events [--last N] [--kind K] [--data DIR]`: the analytics events kept in the data
// directory's event file, oldest first, one a line.

#include <string>

namespace bp::app {

// `defaultDataDirectory`: where the file is looked for without --data (empty: --data needed).
int EventsMain(int argc, char** argv, const std::string& defaultDataDirectory);

} // namespace bp::app
