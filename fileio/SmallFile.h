#pragma once
// Reading a small file that comes from outside the program (remote values, ad settings, a layout,
// a level or skin table, a script, a dump): only a regular file is read, never a device, a pipe or
// a folder (a link counts as what it names), and never more than a cap, so no such file can block
// the start, hang a read or fill memory. Every reader of such files goes through here.

#include <cstddef>
#include <string>

namespace bp::fileio {

struct SmallFile {
    std::string Text;
    // Empty when the text was read; else why not, to follow the path in a message: "is not a
    // regular file", "is larger than 262144 bytes", "does not exist", "cannot be opened: ...".
    std::string Problem;
    bool Missing = false; // nothing at the path: for optional files, not worth a word
    bool Read() const { return Problem.empty(); }
};

SmallFile ReadSmallFile(const std::string& path, size_t maxBytes);

} // namespace bp::fileio
