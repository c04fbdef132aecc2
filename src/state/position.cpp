// The initial position.
#include "state/position.h"

#include "state/castling.h"

namespace engine {

// Fills the board file by file, stores a dummy last move holding all four castling rights, and
// sets the usual castling layout, which is state outside both arguments.
void initialize(char* board, move* lastMove) {
  const char backRank[] = "RNBQKBNR";
  for (int file = 0; file < 8; ++file) {
    char* column = board + file * 8;
    column[0] = backRank[file];
    column[1] = 'P';
    for (int rank = 2; rank < 6; ++rank) column[rank] = '-';
    column[6] = 'p';
    // Shifts to lower case by offset: 'N' is 78 - 65 + 97 = 110, 'n'.
    column[7] = static_cast<char>(backRank[file] - 'A' + 'a');
  }
  // The braces zero what is not set below: fiftyMoveCount, castleLost, enPassant and castling.
  move start{};
  start.fromFile = 4;
  start.fromRank = 7;
  start.toFile = 4;
  start.toRank = 7;
  for (int i = 0; i < 4; ++i) start.castle[i] = 1;
  start.piece = 'k';
  start.captured = 'k';
  start.promotion = 'X';
  *lastMove = start;
  setCastlingLayout(usualCastling());
}

}  // namespace engine
