// The program's command-line arguments: a table of commands (bench, perft,
// --help, --version). Without arguments the program reads its standard input
// and plays at the console, in xboard mode or in UCI mode.
#pragma once

#include <cstdio>

#include "session/options.h"

namespace engine {

// Runs the command that `args` names (the arguments after the program's
// name, `count` >= 1) and returns the program's exit status: 0 when done,
// 2 after the usage on standard error when the arguments are not
// understood, whatever the command itself returns otherwise. --help lists
// the options at `defaults`.
int runCommandLine(int count, char** args, const optionDefaults& defaults);

// Takes the leading "--skill N" and "--elo N" off the arguments: the
// strength level the console game plays at and the protocol modes start
// with, into *defaults. Returns 0, or 2 after the usage on standard error
// when one is wrong.
int takeLevelArguments(int* count, char*** args, optionDefaults* defaults);

// Prints the usage text: the commands, the modes, the options at `defaults`
// and where the manual is.
void printUsage(std::FILE* out, const optionDefaults& defaults);

}  // namespace engine
