// Check and attack tests. inCheck looks outward from one king square along
// the attack vectors; the king squares come from the caller.
#pragma once

#include "state/records.h"

namespace engine {

// 1 when the king of `colour` ('W', else Black) is attacked. The king
// squares are taken as given; the board is not searched for kings.
int inCheck(char colour, const char* board, int whiteKingFile, int whiteKingRank, int blackKingFile,
            int blackKingRank);

// inCheck with the king squares found by scanning the board.
int inCheckWrapper(char colour, const char* board);

// 1 when after `record` the king of `colour` is attacked; board unchanged on return.
int isMoveIntoCheck(char* board, move record, char colour, int whiteKingFile, int whiteKingRank,
                    int blackKingFile, int blackKingRank);

// Despite the name, not a pin test: tells whether Black attacks the square.
// Castling asks it about the squares the white king passes.
int whiteIsPinned(int file, int rank, const char* board);
// Tells whether White attacks the square.
int blackIsPinned(int file, int rank, const char* board);

}  // namespace engine
