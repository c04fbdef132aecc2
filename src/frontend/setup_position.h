// Setting up a position from the text of a "setboard" line, with the whole
// position checked before anything changes.
#pragma once

#include "state/records.h"

namespace engine {

// Parses "setboard <FEN>" (the first five FEN fields; the move number is
// ignored). On success writes the board, a lastMove built from scratch and
// the side to move, and returns 1. A malformed or illegal position changes
// nothing and returns 0: eight rows of eight squares, side "w" or "b", one
// king of each colour, no pawn on the first or last rank, and the side not
// to move not in check. Castling rights whose king and rook are not at home
// are dropped; an en passant square without the double step behind it reads as '-'.
int setUpPosition(const char* commandLine, char* board, move* lastMove, char* side);

}  // namespace engine
