#pragma once
// Where the desktop game keeps and finds its files: the user's data directory (settings store)
// and the font shipped beside the program.

#include <string>

namespace bp::platform {

// $XDG_DATA_HOME/blockpark when that is an absolute path, else ~/.local/share/blockpark; empty
// when there is no home directory either. Not created here.
std::string DataDirectory(const char* xdgDataHome, const char* home);
std::string DataDirectory();

// The folder holding the running program.
std::string ExecutableDirectory();

// The UI font file: fonts/<name> beside the program, else in the folder found when it was built;
// empty when neither exists.
std::string FindFont(const std::string& name);

} // namespace bp::platform
