// The README's `blockpark sim` examples hold: each script runs on a fresh game, and every value the
// README prints after it is in the dump (a `...` stands for what it leaves out).
#include "app/sim/ScenarioRunner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace bp::testing {
namespace {

using nlohmann::json;

struct Example {
    std::string script;   // the printf text, its \n made line ends
    std::string expected; // the line the README shows after it
};

std::vector<Example> SimExamples(const std::string& readme) {
    static const std::regex command(R"(^\$ printf '([^']*)' \| build/bin/blockpark sim$)");
    std::vector<Example> examples;
    std::istringstream in(readme);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, command)) continue;
        Example e{std::regex_replace(m[1].str(), std::regex(R"(\\n)"), "\n"), ""};
        std::getline(in, e.expected);
        examples.push_back(e);
    }
    return examples;
}

// The README's line as JSON, with its elisions taken out.
json Shown(std::string text) {
    for (const char* elision : {"...,", ",...", "..."})
        for (size_t at; (at = text.find(elision)) != std::string::npos;)
            text.erase(at, std::string(elision).size());
    return json::parse(text);
}

// Every member the README shows is in the dump with the same value; arrays and plain values are
// shown whole.
void ExpectShown(const json& shown, const json& dump, const std::string& where) {
    if (!shown.is_object()) {
        EXPECT_EQ(dump, shown) << where;
        return;
    }
    ASSERT_TRUE(dump.is_object()) << where;
    for (const auto& [key, value] : shown.items()) {
        ASSERT_TRUE(dump.contains(key)) << where << "." << key << " is not in the dump";
        std::string inner = where;
        inner += "." + key;
        ExpectShown(value, dump[key], inner);
    }
}

TEST(ReadmeTest, EverySimExampleShowsWhatTheGameDumps) {
    std::ifstream file(std::string(BLOCKPARK_ASSET_DIR) + "/../README.md");
    ASSERT_TRUE(file) << "README.md not found";
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<Example> examples = SimExamples(readme);
    ASSERT_GE(examples.size(), 2u) << "the README's sim examples were not found";
    for (const Example& e : examples) {
        SCOPED_TRACE(e.script);
        app::ScenarioRunner runner;
        std::istringstream in(e.script);
        std::ostringstream out, err;
        ASSERT_EQ(runner.Run(in, out, err), 0) << err.str();
        ExpectShown(Shown(e.expected), json::parse(out.str()), "dump");
    }
}

} // namespace
} // namespace bp::testing
