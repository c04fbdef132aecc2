// The initial position, and boards and moves printed as text. Positions
// from FEN text are read by setUpPosition (frontend/setup_position.h).
#pragma once

#include "state/records.h"

namespace engine {

// The initial position and its dummy lastMove (a black king move e8-e8).
void initialize(char* board, move* lastMove);

// Prints the board, rank 8 first, with the file letters underneath.
void printBoard(const char* board);

// Prints a move in coordinate notation ("e2e4") without a line end.
void printMove(int fromFile, int fromRank, int toFile, int toRank);

}  // namespace engine
