// The program's command-line arguments: a table of commands (bench, perft,
// --help, --version). Without arguments the program reads its standard input
// and plays at the console, in xboard mode or in UCI mode.
#pragma once

#include <cstdio>

namespace engine {

// Runs the command that `args` names (the arguments after the program's
// name, `count` >= 1) and returns the program's exit status: 0 when done,
// 2 after the usage on standard error when the arguments are not
// understood, whatever the command itself returns otherwise.
int runCommandLine(int count, char** args);

// Takes the leading "--skill N" and "--elo N" off the arguments: the
// strength level the console game plays at and the protocol modes start
// with. Returns 0, or 2 after the usage on standard error when one is wrong.
int takeLevelArguments(int* count, char*** args);

// Prints the usage text: the commands, the modes and where the manual is.
void printUsage(std::FILE* out);

}  // namespace engine
