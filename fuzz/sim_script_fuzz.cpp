// The scenario runner's script reader: any line splits into words and is matched against the
// command table, with arguments that the handlers can trust, without crashing.
#include "app/sim/ScenarioCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    const auto& commands = bp::app::ScenarioCommands();
    for (std::string line; std::getline(script, line);) {
        auto words = bp::app::SplitWords(line);
        if (words.empty()) continue;
        for (const auto& w : words)
            if (w.Text.empty() || w.Start + w.Text.size() > line.size() ||
                line.compare(w.Start, w.Text.size(), w.Text) != 0)
                std::abort();
        auto command = std::find_if(commands.begin(), commands.end(), [&](const bp::app::ScenarioCommand& c) {
            return words[0].Text == c.Name;
        });
        if (command == commands.end()) continue;
        bp::app::SimArgs args;
        if (!bp::app::ParseSimArgs(*command, line, words, args)) continue;
        for (double s : args.Seconds)
            if (!(s >= 0) || s > 1e308) std::abort();
    }
    return 0;
}
