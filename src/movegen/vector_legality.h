// Screening of moves taken from the vectors: the pawn rules, castling, and on
// request whether the mover's king is left attacked.
#pragma once

#include "state/records.h"

namespace engine {

// 1 when the candidate passes. With checkKingSafety nonzero the move is also
// made and the mover's king (side 'W' or 'B') tested; the board is restored.
int isLegalVector(move candidate, char* board, move lastMove, char side, int checkKingSafety);

int isLegalPVector(move candidate, const char* board, move lastMove);
int isLegalpVector(move candidate, const char* board, move lastMove);
// 0 when a castling move fails its conditions, else 1.
int isLegalKVector(move candidate, const char* board);
int isLegalkVector(move candidate, const char* board);

}  // namespace engine
