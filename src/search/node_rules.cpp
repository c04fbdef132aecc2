// The new-best, cut-off and mate-value rules.
#include "search/node_rules.h"

#include "rules/check.h"

namespace engine {

// An equal value is refused, so the first of several equal moves stays the best. When every child
// returns ILLEGALVAL, *best keeps its NOVAL.
int isNewBest(int turn, int value, int* best) {
  if (value == ILLEGALVAL || value == NOVAL) return 0;
  const int taken = *best == NOVAL || (turn == 1 && value > *best) || (turn == -1 && value < *best);
  if (taken) *best = value;
  return taken;
}

int checkPruning(int turn, const int* value, int* alpha, int* beta, int* bound) {
  if (turn == 1) {
    // A value equal to beta does not cut off: with alpha 0, beta 500 and value 500, alpha rises to
    // 500 and the result is 0.
    if (*value > *beta) {
      if (bound) *bound = BOUND_LOWER;
      return 1;
    }
    if (*value > *alpha) {
      *alpha = *value;
      if (bound) *bound = BOUND_EXACT;
    }
  } else if (turn == -1) {
    if (*value < *alpha) {
      if (bound) *bound = BOUND_UPPER;
      return 1;
    }
    if (*value < *beta) {
      *beta = *value;
      if (bound) *bound = BOUND_EXACT;
    }
  }
  return 0;
}

int determineMateVal(const char* board, move /*lastMove*/, char engineSide, int /*turn*/, int ply) {
  // Mate against the engine at ply 3 gives 3000 - MATEVAL, at ply 5 5000 - MATEVAL, so a later
  // loss scores higher.
  if (inCheckWrapper(engineSide, board)) return 1000 * ply - MATEVAL;
  if (inCheckWrapper(engineSide == 'W' ? 'B' : 'W', board)) return MATEVAL - 1000 * ply;
  return 0;
}

}  // namespace engine
