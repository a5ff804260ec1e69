#include "tools/solver/Layout.h"

#include <fstream>

namespace bp::tools {

void SaveLayout(const Layout& layout, const std::string& path) {
    // Binary mode keeps the line ends as LayoutToJson made them on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw LayoutError(path + ": cannot write");
    out << LayoutToJson(layout);
    if (!out) throw LayoutError(path + ": write failed");
}

} // namespace bp::tools
