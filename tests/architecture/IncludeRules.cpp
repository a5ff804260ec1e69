/*
 * Checks that the source files of a tree include only what a table of layers in a Markdown text
 * allows. FromMarkdown reads the table and works out, for each layer, the full set of layers it
 * may reach. SourceFiles lists the files to check, and CheckFile takes one file's path and text,
 * finds its layer, resolves its quoted includes and asks the rules about each target's layer.
 * Paths are relative to the root of the tree and use forward slashes, since they are compared as
 * text with the table's folders. A faulty table throws, while a faulty include is returned as a
 * Violation.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace bp::architecture {

namespace {

// Backticks go too, as table cells may quote their names. For a string of nothing but blanks the
// first erase empties it, and the second then gets npos + 1, which is 0, and has nothing left to
// remove.
std::string Trim(std::string s) {
    const char* blank = " \t\r`";
    s.erase(0, s.find_first_not_of(blank));
    s.erase(s.find_last_not_of(blank) + 1);
    return s;
}

// Starts after the first bar, so the text before it makes no cell. The closing bar adds none
// either: "| a | b | c |" gives three cells.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(row.substr(row.find('|') + 1));
    while (std::getline(in, cell, '|'))
        cells.push_back(Trim(cell));
    return cells;
}

// Empty pieces are dropped, so a doubled or trailing comma does no harm.
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    if (list == "\xE2\x80\x94" || list == "-" || list.empty()) return names; // an em dash: nothing
    std::string name;
    std::istringstream in(list);
    while (std::getline(in, name, ','))
        if (!Trim(name).empty()) names.push_back(Trim(name));
    return names;
}

} // namespace

// Reads the first table with the expected heading and ignores the text around it. Throws
// std::runtime_error if there is no such table, or if a row is incomplete, repeated or names an
// unknown layer.
IncludeRules IncludeRules::FromMarkdown(const std::string& text) {
    IncludeRules rules;
    std::istringstream lines(text);
    std::string line;
    bool inTable = false;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!inTable) {
            inTable = line.rfind("| layer | folder | may include", 0) == 0;
            continue;
        }
        if (line.rfind("|", 0) != 0) break; // the table ends at its first line that is not a row
        // The separator row must start with the bar and dashes without a space, or it would be
        // read as a layer.
        if (line.rfind("|---", 0) == 0) continue;
        std::vector<std::string> cells = Cells(line);
        // The third cell must be there but may be empty: such a layer may include only itself.
        if (cells.size() < 3 || cells[0].empty() || cells[1].empty())
            throw std::runtime_error("line " + std::to_string(number) +
                                     ": a row needs a layer, a folder and what it may include");
        rules.m_layers.push_back({cells[0], cells[1], Names(cells[2])});
    }
    if (rules.m_layers.empty()) throw std::runtime_error("no table headed '| layer | folder | may include'");

    // The pointers lead into m_layers, so no row may be added from here on.
    std::map<std::string, const Layer*> byName;
    std::set<std::string> folders;
    for (const Layer& l : rules.m_layers) {
        if (!byName.emplace(l.Name, &l).second)
            throw std::runtime_error("layer '" + l.Name + "' has two rows");
        // Unique folders also keep LayerOf unambiguous: two different folders that match the same
        // path can't have the same length.
        if (!folders.insert(l.Folder).second)
            throw std::runtime_error("folder '" + l.Folder + "' has two rows");
    }
    // name* stands for the layer and everything its row allows, itself written with names and name*.
    std::function<void(const std::string&, std::set<std::string>&, std::set<std::string>&)> expand =
        [&](const std::string& entry, std::set<std::string>& out, std::set<std::string>& seen) {
            bool star = !entry.empty() && entry.back() == '*';
            std::string name = star ? entry.substr(0, entry.size() - 1) : entry;
            auto found = byName.find(name);
            if (found == byName.end()) throw std::runtime_error("unknown layer '" + name + "'");
            out.insert(name);
            // Without a star just the named layer is added. Names are marked as seen only when
            // starred, so a plain "game" doesn't block a later "game*", and two rows that star
            // each other don't recurse forever.
            if (!star || !seen.insert(name).second) return;
            for (const std::string& e : found->second->MayInclude)
                expand(e, out, seen);
        };
    for (const Layer& l : rules.m_layers) {
        // A layer may include itself without saying so, and seen starts empty for each layer
        // because every one needs its own full expansion.
        std::set<std::string> allowed{l.Name}, seen;
        for (const std::string& e : l.MayInclude)
            expand(e, allowed, seen);
        rules.m_allowed[l.Name] = std::move(allowed);
    }
    return rules;
}

// The longest matching folder wins, whatever the order of rows: with "engine/" and "engine/ui/" in
// the table, "engine/ui/Image.h" belongs to the second. An entry without a final slash stands for
// exactly one file. An empty result means no layer.
std::string IncludeRules::LayerOf(const std::string& path) const {
    const Layer* best = nullptr;
    for (const Layer& l : m_layers) {
        bool folder = l.Folder.back() == '/';
        bool match = folder ? path.rfind(l.Folder, 0) == 0 : path == l.Folder;
        if (match && (!best || l.Folder.size() > best->Folder.size())) best = &l;
    }
    return best ? best->Name : std::string();
}

// A layer that is not in the table is allowed nothing, not even itself.
bool IncludeRules::Allows(const std::string& from, const std::string& to) const {
    auto found = m_allowed.find(from);
    return found != m_allowed.end() && found->second.count(to) > 0;
}

std::vector<Violation> CheckFile(const IncludeRules& rules, const std::string& path, const std::string& text,
                                 const FileExists& exists) {
    std::vector<Violation> found;
    const std::string from = rules.LayerOf(path);
    if (from.empty()) {
        found.push_back({path, 1, "is in no layer of the table"});
        return found;
    }
    // Only quoted includes are checked; those in angle brackets pass by. It is static so that the
    // expression is compiled once, not for each file.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const std::string dir = std::filesystem::path(path).parent_path().string();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string name = m[1];
        // The order decides which file is meant: first beside the including file, then from the
        // root, then for tests from "tests/". The first path is normalised because a ".." left in
        // it would spoil the comparison with the folders.
        std::vector<std::string> candidates = {
            std::filesystem::path(dir).append(name).lexically_normal().string(), name};
        if (path.rfind("tests/", 0) == 0) candidates.push_back("tests/" + name);
        auto target = std::find_if(candidates.begin(), candidates.end(), exists);
        if (target == candidates.end()) {
            found.push_back({path, number, "#include \"" + name + "\" names no file of the tree"});
            continue;
        }
        const std::string to = rules.LayerOf(*target);
        if (to.empty()) {
            found.push_back({path, number, "#include \"" + name + "\" reaches " + *target + ", in no layer"});
        } else if (!rules.Allows(from, to)) {
            found.push_back(
                {path, number, "#include \"" + name + "\": layer " + from + " may not include layer " + to});
        }
    }
    return found;
}

// Returns the paths relative to root, in the form that LayerOf expects.
std::vector<std::string> SourceFiles(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Build trees (by name, or by the cache CMake leaves in them) and hidden folders hold no sources of
        // ours.
        if (it->is_directory() &&
            (name.rfind("build", 0) == 0 || name[0] == '.' || fs::exists(it->path() / "CMakeCache.txt"))) {
            // Without this the walk would skip the folder's own entry but still go down into it.
            // The name test is a prefix, so a folder called "builder" is left out as well.
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() &&
            (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl"))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    // The order of a directory walk is unspecified, so sorting gives the same list on each
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace bp::architecture
