// Initial position, FEN reader and text output.
#include "state/position.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace engine {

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

namespace {

int isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int isDigit(char c) { return c >= '0' && c <= '9'; }
int isFieldEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// Steps over one character unless the line has ended.
const char* skipOne(const char* p) { return isFieldEnd(*p) ? p : p + 1; }

}  // namespace

char loadPosition(char* board, move* lastMove, const char* commandLine) {
  const size_t length = std::strlen(commandLine);
  const char* p = commandLine + (length < 9 ? length : 9);

  // 1. Piece placement, rank 8 first. A row ends at '/' or a space.
  for (int rank = 7; rank >= 0; --rank) {
    int file = 0;
    while (!isFieldEnd(*p) && *p != '/' && *p != ' ') {
      const char c = *p++;
      if (isLetter(c)) {
        if (file < 8) board[file * 8 + rank] = c;
        ++file;
      } else if (isDigit(c)) {
        for (int k = 0; k < c - '0' && file < 8; ++k, ++file) board[file * 8 + rank] = '-';
      }
    }
    p = skipOne(p);
  }

  // 2. Side to move.
  const char side = *p == 'w' ? 'W' : 'B';
  p = skipOne(skipOne(p));

  // 3. Castling rights.
  for (int i = 0; i < 4; ++i) lastMove->castle[i] = 0;
  if (*p == '-') {
    p = skipOne(p);
  } else {
    for (; !isFieldEnd(*p) && *p != ' '; ++p) {
      switch (*p) {
        case 'K': lastMove->castle[1] = 1; break;
        case 'Q': lastMove->castle[0] = 1; break;
        case 'k': lastMove->castle[3] = 1; break;
        case 'q': lastMove->castle[2] = 1; break;
        default: break;
      }
    }
  }
  p = skipOne(p);

  // 4. En passant target: the record becomes the double step that allows it.
  if (*p >= 'a' && *p <= 'h' && isDigit(p[1])) {
    const int file = *p - 'a';
    const int whiteStep = p[1] == '3';
    lastMove->fromFile = file;
    lastMove->toFile = file;
    lastMove->fromRank = whiteStep ? 1 : 6;
    lastMove->toRank = whiteStep ? 3 : 4;
    p += 2;
  } else {
    // Point lastMove at a piece of the side that moved last, so that the
    // side to move derived from it is the FEN's.
    for (int square = 0; square < 64; ++square) {
      const char c = board[square];
      if (side == 'W' ? isBlackPiece(c) : isWhitePiece(c)) {
        lastMove->toFile = square / 8;
        lastMove->toRank = square % 8;
        break;
      }
    }
    while (!isFieldEnd(*p) && *p != ' ') ++p;
  }
  p = skipOne(p);

  // 5. Half-move clock, saturating.
  long long count = 0;
  for (; isDigit(*p); ++p) {
    count = count * 10 + (*p - '0');
    if (count > INT_MAX) count = INT_MAX;
  }
  lastMove->fiftyMoveCount = static_cast<int>(count);
  return side;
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
