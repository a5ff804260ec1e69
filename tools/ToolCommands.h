#pragma once
// The level tools as sub-commands of the blockpark program: each takes the arguments after its
// name (argv[0] is the name) and returns the exit status.

namespace bp::tools {

int SolveMain(int argc, char** argv);    // blockpark solve FILE
int GenerateMain(int argc, char** argv); // blockpark generate --seed N --band B
int LevelsMain(int argc, char** argv);   // blockpark levels build|check|report

} // namespace bp::tools
