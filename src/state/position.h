// Setting positions up (the initial position, FEN from the protocol) and
// printing boards and moves as text.
#pragma once

#include "state/records.h"

namespace engine {

// The initial position and its dummy lastMove (a black king move e8-e8).
void initialize(char* board, move* lastMove);

// Reads the FEN that follows "setboard " (from index 9 of `commandLine`, a
// NUL-terminated line). Returns the side to move, 'W' or 'B'. Fields of
// `lastMove` that the FEN does not describe keep their values. Malformed text
// never writes outside the board or reads past the end of the line.
char loadPosition(char* board, move* lastMove, const char* commandLine);

// Prints the board, rank 8 first, with the file letters underneath.
void printBoard(const char* board);

// Prints a move in coordinate notation ("e2e4") without a line end.
void printMove(int fromFile, int fromRank, int toFile, int toRank);

}  // namespace engine
