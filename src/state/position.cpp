// Initial position and text output.
#include "state/position.h"

#include <cstdio>

namespace engine {

// Fills the caller's 64-character board column by column, since a square's index is file * 8 +
// rank, and prints boards and moves from the same layout. Files and ranks count from 0 in memory
// and become letters and 1-based numbers only on output.
void initialize(char* board, move* lastMove) {
  const char backRank[] = "RNBQKBNR";
  for (int file = 0; file < 8; ++file) {
    char* column = board + file * 8;
    column[0] = backRank[file];
    column[1] = 'P';
    for (int rank = 2; rank < 6; ++rank) column[rank] = '-';
    column[6] = 'p';
    column[7] = static_cast<char>(backRank[file] - 'A' + 'a');
  }
  // The empty braces zero fiftyMoveCount, castleLost and enPassant, which are not set below.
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
}

void printBoard(const char* board) {
  for (int rank = 7; rank >= 0; --rank) {
    std::printf("\n%i ", rank + 1);
    for (int file = 0; file < 8; ++file) std::printf(" %c", board[file * 8 + rank]);
  }
  std::printf("\n\n   A B C D E F G H\n");
}

void printMove(int fromFile, int fromRank, int toFile, int toRank) {
  char fromLetter = static_cast<char>('a' + fromFile);
  char toLetter = static_cast<char>('a' + toFile);
  // The message does not end the call: the move still follows, with a blank for the bad letter.
  if (fromFile < 0 || fromFile > 7) {
    std::printf("Error: cannot print invalid move");
    fromLetter = ' ';
  }
  if (toFile < 0 || toFile > 7) {
    std::printf("Error: cannot print invalid move");
    toLetter = ' ';
  }
  std::printf("%c%d%c%d", fromLetter, fromRank + 1, toLetter, toRank + 1);
}

}  // namespace engine
