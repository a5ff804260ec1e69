#pragma once
// The layer table of docs/architecture.md as data, and the check of a source file's includes
// against it: which layer a path belongs to (the row with the longest matching folder), which
// layers a layer may include, and every `#include "..."` line that breaks the table.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bp::architecture {

struct Layer {
    std::string Name;
    std::string Folder;                  // "engine/", or a single file such as "app/main.cpp"
    std::vector<std::string> MayInclude; // as written: names, "name*" for a layer and what it may include
};

class IncludeRules {
public:
    // Reads the rows of the first table whose header starts "| layer | folder | may include";
    // throws std::runtime_error naming the problem when a row is malformed, a name is unknown,
    // or two rows claim one folder.
    static IncludeRules FromMarkdown(const std::string& text);

    // The layer a path (relative to the tree's root) belongs to; empty when no row covers it.
    std::string LayerOf(const std::string& path) const;
    // Whether a file of layer `from` may include one of layer `to` (a layer may include itself).
    bool Allows(const std::string& from, const std::string& to) const;
    const std::vector<Layer>& Layers() const { return m_layers; }

private:
    std::vector<Layer> m_layers;
    std::map<std::string, std::set<std::string>> m_allowed; // expanded
};

struct Violation {
    std::string File;
    int Line = 0;
    std::string Message;
};

// Whether a path relative to the root names a file of the tree.
using FileExists = std::function<bool(const std::string& path)>;

// The includes of one file (`text`, at `path` relative to the root) that the rules refuse. A quoted
// include is looked for beside the file, then from the root, then (for tests) from tests/.
std::vector<Violation> CheckFile(const IncludeRules& rules, const std::string& path, const std::string& text,
                                 const FileExists& exists);

// The C++ sources under the root (headers and sources), relative to it, skipping build trees
// (folders named build*, or holding a CMakeCache.txt) and hidden folders.
std::vector<std::string> SourceFiles(const std::string& root);

} // namespace bp::architecture
