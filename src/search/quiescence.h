// Quiescence search: captures and pawn moves to the last two ranks, with the
// side to move free to stand pat on the static value.
#pragma once

#include "movegen/move_stack.h"
#include "state/material.h"
#include "state/records.h"

namespace engine {

// Writes the value of the position after `lastMove` (engine's view) to
// *score. With `evalHint` null this call makes `lastMove` itself, and counts
// the node in the stack; otherwise the caller has made it. Either way
// `lastMove` is taken back before return. `moveTop` lies in `stack`.
void tacticaleval(moveStack* stack, move lastMove, move* moveTop, int* sortTop, char* board, int turn, int alpha,
                  int beta, char engineSide, int* score, const int* evalHint, evalData* data);

}  // namespace engine
