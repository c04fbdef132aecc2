// Screening of moves taken from the vectors: the pawn rules, castling, and on
// request whether the mover's king is left attacked.
#pragma once

#include "rules/legality.h"
#include "state/castling.h"
#include "state/records.h"

namespace engine {

// 1 when the candidate passes. With checkKingSafety nonzero the move is also
// made and the mover's king (side 'W' or 'B') tested; the board is restored.
int isLegalVector(move candidate, char* board, move lastMove, char side, int checkKingSafety);

// The pawn rules: a push needs an empty square, a diagonal step an enemy
// piece or the en passant capture that `lastMove` allows. Every generated
// pawn move asks, so these are inline, and the colour is fixed at compile
// time.
template <int white>
int pawnVectorAllowed(const move& candidate, const char* board, const move& lastMove) {
  const char target = board[candidate.toFile * 8 + candidate.toRank];
  if (candidate.fromFile == candidate.toFile) return target == '-';
  if (white ? isBlackPiece(target) : isWhitePiece(target)) return 1;
  // The enemy pawn has just made its double step past the capture square.
  const int startRank = white ? 6 : 1, step = white ? -1 : 1;
  return lastMove.fromRank == startRank && lastMove.toRank == startRank + 2 * step &&
         lastMove.toFile == candidate.toFile && candidate.toRank == startRank + step &&
         board[candidate.toFile * 8 + startRank + 2 * step] == (white ? 'p' : 'P');
}

inline int isLegalPVector(move candidate, const char* board, move lastMove) {
  return pawnVectorAllowed<1>(candidate, board, lastMove);
}

inline int isLegalpVector(move candidate, const char* board, move lastMove) {
  return pawnVectorAllowed<0>(candidate, board, lastMove);
}

// 0 when a castling move fails its conditions, else 1: only castling moves
// are screened.
inline int isLegalKVector(move candidate, const char* board) {
  if (candidate.fromFile != 4 || (candidate.toFile != 2 && candidate.toFile != 6)) return 1;
  // A shuffled layout castles by marked records only.
  return !currentCastling().shuffled && castlingConditionsHold(candidate, board, 'W');
}

inline int isLegalkVector(move candidate, const char* board) {
  if (candidate.fromFile != 4 || (candidate.toFile != 2 && candidate.toFile != 6)) return 1;
  return !currentCastling().shuffled && castlingConditionsHold(candidate, board, 'B');
}

}  // namespace engine
