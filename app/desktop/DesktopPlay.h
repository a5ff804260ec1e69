#pragma once
// `blockpark play`: the game in a desktop window with picture and sound, or a picture of the
// first level written to a PNG file, or a measured run (see PlayOptions.h).

namespace bp::app {

int PlayMain(int argc, char** argv);

} // namespace bp::app
