// End-of-game tests that need the rules: mate and stalemate, and too little
// material to mate.
#pragma once

#include "state/records.h"

namespace engine {

// Least non-pawn material (both sides) with which a mate counts as possible:
// a rook and a pawn's worth more.
inline constexpr int MINMATINGVAL = 5100;

// What isMate finds.
inline constexpr int HAS_MOVE = 0;        // the side to move has a legal move
inline constexpr int STALEMATE = 1;       // it has none and no king is in check
inline constexpr int WHITE_IS_MATED = 2;  // none, and the white king is in check
inline constexpr int BLACK_IS_MATED = 3;  // none, and the black king is in check while the white king is not

// HAS_MOVE, STALEMATE, WHITE_IS_MATED or BLACK_IS_MATED.
int isMate(char* board, move lastMove);

// 1 when no pawn is left and all pieces together are worth less than MINMATINGVAL.
int insufficientMaterial(const char* board);

// 1 when no sequence of legal moves can end in mate, whatever either side
// plays: kings alone, with one knight or bishop, or with bishops that all
// stand on squares of one colour. Narrower than insufficientMaterial, which
// also gives up won endings the engine cannot force.
int deadMaterial(const char* board);

}  // namespace engine
