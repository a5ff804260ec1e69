// The layer table of docs/architecture.md holds for the whole tree: every quoted include of every
// source file goes where its layer may reach. The checker itself is tried on a small table first,
// so a tree that passes is not a checker that refuses nothing.
#include "IncludeRules.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>

namespace bp::architecture {
namespace {

// The rows overlap on purpose: `top/` also covers `top/inner/` and `top/one.cpp`, so only the
// longest match gives those paths their own layers. `mid*` and `top*` need expanding, while the
// plain `top` of `inner` must stay a single name.
const char* kTable = R"(Some prose.

| layer | folder | may include | why |
|---|---|---|---|
| `low` | `low/` | — | |
| `mid` | `mid/` | low | |
| `top` | `top/` | mid* | |
| `inner` | `top/inner/` | top | |
| `one` | `top/one.cpp` | low | |
| `test-top` | `tests/top/` | top* | |

Prose after the table.
)";

TEST(IncludeRulesTest, LayersComeFromTheLongestFolderAndEdgesFromTheTable) {
    IncludeRules rules = IncludeRules::FromMarkdown(kTable);
    struct Where {
        const char* path;
        const char* layer;
    };
    // "lowish/a.h" begins with the letters of `low/` but not with its slash, so it gets the empty
    // name. "top/one.h" misses the single-file row for one.cpp and falls back to `top/`.
    for (const Where& w :
         {Where{"low/a.h", "low"}, Where{"top/inner/b.cpp", "inner"}, Where{"top/one.cpp", "one"},
          Where{"top/one.h", "top"}, Where{"lowish/a.h", ""}, Where{"tests/top/t.cpp", "test-top"}})
        EXPECT_EQ(rules.LayerOf(w.path), w.layer) << w.path;
    struct Edge {
        const char* from;
        const char* to;
        bool allowed;
    };
    // The star works through several rows: `top*` for test-top takes in top and what top may
    // include, and top's own `mid*` brings in mid and low.
    for (const Edge& e : {Edge{"mid", "low", true}, Edge{"low", "mid", false}, Edge{"low", "low", true},
                          Edge{"top", "low", true},                                // through mid*
                          Edge{"inner", "top", true}, Edge{"inner", "mid", false}, // no star: top alone
                          Edge{"test-top", "low", true}, Edge{"one", "top", false}})
        EXPECT_EQ(rules.Allows(e.from, e.to), e.allowed) << e.from << " -> " << e.to;
}

TEST(IncludeRulesTest, ViolationsNameTheFileTheLineAndTheEdge) {
    IncludeRules rules = IncludeRules::FromMarkdown(kTable);
    const std::set<std::string> tree = {"low/a.h",     "mid/b.h",           "top/c.h",
                                        "top/local.h", "tests/support/s.h", "elsewhere/x.h"};
    auto exists = [&](const std::string& p) { return tree.count(p) > 0; };
    std::vector<Violation> v = CheckFile(rules, "mid/b.cpp",
                                         "#include \"mid/b.h\"\n#include <vector>\n"
                                         "  #  include \"top/c.h\" // upward\n#include \"low/a.h\"\n"
                                         "#include \"no/such.h\"\n#include \"elsewhere/x.h\"\n",
                                         exists);
    // This has to be an ASSERT, because the checks below index v[0] to v[2].
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].File, "mid/b.cpp");
    EXPECT_EQ(v[0].Line, 3);
    EXPECT_EQ(v[0].Message, "#include \"top/c.h\": layer mid may not include layer top");
    EXPECT_EQ(v[1].Line, 5);
    EXPECT_NE(v[1].Message.find("names no file"), std::string::npos);
    EXPECT_EQ(v[2].Line, 6);
    EXPECT_NE(v[2].Message.find("in no layer"), std::string::npos);
    // A file beside the includer is found first; a file in no layer is itself refused.
    EXPECT_TRUE(CheckFile(rules, "top/c.cpp", "#include \"local.h\"\n", exists).empty());
    // The text is empty, so the single violation can only come from the file's own path.
    EXPECT_EQ(CheckFile(rules, "stray/x.cpp", "", exists).size(), 1u);
}

TEST(IncludeRulesTest, AMalformedTableIsRefusedWithItsReason) {
    struct Case {
        const char* table;
        const char* reason;
    };
    // The second table has no dashed separator row, and the doubled folder must still be the
    // problem reported.
    for (const Case& c :
         {Case{"| layer | folder | may include |\n|---|---|---|\n| `a` | `a/` | b |\n", "unknown layer 'b'"},
          Case{"| layer | folder | may include |\n| `a` | `a/` | — |\n| `b` | `a/` | — |\n",
               "folder 'a/' has two rows"},
          Case{"no table here\n", "no table"}}) {
        try {
            IncludeRules::FromMarkdown(c.table);
            // Records the failure without leaving the test, so the remaining tables are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.table;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// A file that cannot be opened comes back as an empty string, not as an error. For the table that
// ends in the "no table" exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LayerTable, EveryIncludeInTheTreeIsAllowed) {
    const std::string root = BLOCKPARK_SOURCE_DIR;
    IncludeRules rules = IncludeRules::FromMarkdown(ReadFile(root + "/docs/architecture.md"));
    auto exists = [&](const std::string& p) { return std::filesystem::is_regular_file(root + "/" + p); };
    std::vector<std::string> files = SourceFiles(root);
    ASSERT_FALSE(files.empty());
    std::ostringstream report;
    int broken = 0;
    for (const std::string& f : files)
        for (const Violation& v :
             CheckFile(rules, f, ReadFile((std::filesystem::path(root) / f).string()), exists)) {
            report << v.File << ":" << v.Line << ": " << v.Message << "\n";
            ++broken;
        }
    EXPECT_EQ(broken, 0) << "includes the layer table (docs/architecture.md) does not allow:\n"
                         << report.str();
}

// The table itself points one way: taking away, again and again, the layers that may include no
// other layer still left empties it, so no chain of edges (inside game/ or anywhere) leads back to
// where it began.
TEST(LayerTable, NoChainOfEdgesRunsBackUp) {
    const std::string root = BLOCKPARK_SOURCE_DIR;
    IncludeRules rules = IncludeRules::FromMarkdown(ReadFile(root + "/docs/architecture.md"));
    std::set<std::string> left;
    for (const Layer& layer : rules.Layers())
        left.insert(layer.Name);
    for (bool removed = true; removed && !left.empty();) {
        removed = false;
        for (auto it = left.begin(); it != left.end();) {
            bool reachesAnother = false;
            for (const std::string& other : left)
                reachesAnother = reachesAnother || (other != *it && rules.Allows(*it, other));
            if (reachesAnother) {
                ++it;
                continue;
            }
            it = left.erase(it);
            removed = true;
        }
    }
    std::string cycle;
    for (const std::string& name : left)
        cycle += " " + name;
    EXPECT_TRUE(left.empty()) << "a chain of edges of the table runs back up among these layers (a cycle and "
                                 "every layer above it):"
                              << cycle;
}

} // namespace
} // namespace bp::architecture
