// The small rules every node of the search applies: whether a value is the
// new best, whether it cuts off, and what a position without moves is worth.
#pragma once

#include "state/records.h"

namespace engine {

// Takes `value` as the new best (1) or not (0) by the rule of the side to move.
int isNewBest(int turn, int value, int* best);

// After a new best: 1 for a strict cut-off, else narrows the window. `bound` may be null.
int checkPruning(int turn, const int* value, int* alpha, int* beta, int* bound);

// Value of a position without legal moves at `ply`, from the engine's view.
int determineMateVal(const char* board, move lastMove, char engineSide, int turn, int ply);

}  // namespace engine
