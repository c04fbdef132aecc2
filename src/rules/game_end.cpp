// Mate, stalemate and insufficient material.
#include "rules/game_end.h"

#include <cstdlib>

#include "rules/check.h"
#include "rules/vector_legality.h"
#include "rules/vectors.h"
#include "state/make_move.h"
#include "state/material.h"

namespace engine {

// Tells whether play can go on, by searching for a legal move or weighing what is left on the
// board. isMate takes the side to move from the piece on lastMove's target square and stops at
// that side's first legal vector move; check is tested only when none is found. The two material
// tests need the board alone.
int isMate(char* board, move lastMove) {
  const char side = isWhitePiece(board[lastMove.toFile * 8 + lastMove.toRank]) ? 'B' : 'W';
  for (int square = 0; square < 64; ++square) {
    const char piece = board[square];
    if (side == 'W' ? !isWhitePiece(piece) : !isBlackPiece(piece)) continue;
    for (const moveVector* node = getMoveVector(piece, square / 8, square % 8); node; node = node->next) {
      for (int i = 0; i < node->count; ++i) {
        const int* entry = node->coordinates[i];
        const char target = board[entry[2] * 8 + entry[3]];
        if (side == 'W' ? isWhitePiece(target) : isBlackPiece(target)) break;
        const move candidate = makeMove(entry[0], entry[1], entry[2], entry[3], lastMove, board);
        // An illegal move does not end the ray: a slider may miss the blocking square here and
        // reach it one step further.
        if (isLegalVector(candidate, board, lastMove, side, 1)) return HAS_MOVE;
        if (target != '-') break;
      }
    }
  }
  // White is asked first; in a legal position only the side to move can be in check.
  if (inCheckWrapper('W', board)) return WHITE_IS_MATED;
  if (inCheckWrapper('B', board)) return BLACK_IS_MATED;
  return STALEMATE;
}

int insufficientMaterial(const char* board) {
  int total = 0;
  for (int square = 0; square < 64; ++square) {
    if (board[square] == 'P' || board[square] == 'p') return 0;
    total += std::abs(pieceValue(board[square]));
  }
  return total < MINMATINGVAL;
}

int deadMaterial(const char* board) {
  int minors = 0, knights = 0;
  int bishopColours = 0;  // bit 0: a bishop on a dark square, bit 1: on a light one
  for (int square = 0; square < 64; ++square) {
    switch (board[square]) {
      case '-':
      case 'K':
      case 'k': break;
      case 'N':
      case 'n':
        ++minors;
        ++knights;
        break;
      case 'B':
      case 'b':
        ++minors;
        // File plus rank is even on dark squares: file 0, rank 0 sets bit 0, while file 0, rank 1
        // sets bit 1.
        bishopColours |= 1 << ((square / 8 + square % 8) & 1);
        break;
      default: return 0;
    }
  }
  // With two or more minors, one knight or bishops on both colours (value 3) is enough to give 0.
  return minors <= 1 || (knights == 0 && bishopColours != 3);
}

}  // namespace engine
