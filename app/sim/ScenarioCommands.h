#pragma once
// The commands of the scenario language, one row each: a name, the arguments it takes and the
// handler that runs it. The runner splits and checks a line against its row before the handler
// runs, so handlers only see well-formed arguments. A new command is one more row in
// ScenarioCommands.cpp.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace bp::app {

class ScenarioRunner;

// One argument of a command, checked before the handler runs.
struct SimParam {
    enum class Kind {
        Int,     // a whole number of at least Min
        Seconds, // a finite number of at least 0
        Word,    // any word
        Rest,    // the rest of the line from the next word on, trailing blanks dropped (at least one word)
        Text,    // the rest of the line after one blank, as typed (may be empty)
    };
    Kind Type = Kind::Int;
    long Min = INT32_MIN;
};

// The checked arguments of one line, in the order of the command's parameters.
struct SimArgs {
    std::vector<int> Ints;
    std::vector<double> Seconds;
    std::vector<std::string> Words; // Word, Rest and Text arguments
};

struct ScenarioCommand {
    const char* Name;
    // What a malformed line is told: "expected " followed by this.
    const char* Expected;
    std::vector<SimParam> Params;
    // False on a failure the arguments could not show (a file that cannot be read); the message
    // goes in `error`.
    bool (*Run)(ScenarioRunner& runner, const SimArgs& args, std::ostream& out, std::string& error);
};

const std::vector<ScenarioCommand>& ScenarioCommands();

// A script line split into words, each with where it starts in the line.
struct SimWord {
    std::string Text;
    size_t Start = 0;
};
std::vector<SimWord> SplitWords(const std::string& line);

// Checks the words after the command's name against its parameters; false when they do not fit.
bool ParseSimArgs(const ScenarioCommand& command, const std::string& line, const std::vector<SimWord>& words,
                  SimArgs& args);

bool ParseInt(const std::string& s, int& out);
// A finite number of at least 0.
bool ParseSeconds(const std::string& s, double& out);

} // namespace bp::app
