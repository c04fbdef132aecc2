// Counting the leaves of a position's legal-move tree for a person or a
// script: the program's "perft" command.
#pragma once

namespace engine {

// Prepares the engine from seed 1, sets up `fen` and prints the number of
// leaves `depth` half-moves down, as the last line on standard output; with
// `divide` nonzero, a line "<move> <leaves>" for each legal root move comes
// first. Returns 0, or 2 without printing anything when the FEN does not
// set up.
int runPerft(const char* fen, int depth, int divide);

}  // namespace engine
