// Counting the leaves of a position's legal-move tree for a person or a
// script: the program's "perft" command and the perft tool.
#pragma once

namespace engine {

// Prepares the engine from seed 1, sets up `fen` and prints the number of
// leaves `depth` half-moves down, as the last line on standard output; with
// `divide` nonzero, a line "<move> <leaves>" for each legal root move comes
// first. A FEN that does not set up prints "<program>: malformed FEN; usage:
// <usage>" on standard error and returns 2; otherwise returns 0.
int runPerft(const char* fen, int depth, int divide, const char* program, const char* usage);

}  // namespace engine
