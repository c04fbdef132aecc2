// Quiescence search: captures and pawn moves to the last two ranks, with the
// side to move free to stand pat on the static value.
#pragma once

#include "eval/material.h"
#include "state/records.h"

namespace engine {

// Writes the value of the position after `lastMove` (engine's view) to
// *score. With `evalHint` null this call makes `lastMove` itself; otherwise
// the caller has made it. Either way `lastMove` is taken back before return.
void tacticaleval(move lastMove, move* moveTop, int* sortTop, char* board, int turn, int alpha, int beta,
                  char engineSide, int* score, const int* evalHint, evalData* data);

// Moves one node may generate at most; a node with less room above it on
// the move stack does not generate.
inline constexpr int MOVE_STACK_HEADROOM = 256;
int hasMoveStackRoom(const move* moveTop);

}  // namespace engine
