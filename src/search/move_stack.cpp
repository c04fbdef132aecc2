// Move stack, principal-variation records and the per-node search rules.
#include "search/move_stack.h"

#include "rules/check.h"

namespace engine {

// Supplies the steps a search node repeats: picking the next move by ordering value, folding a
// child's value into the node's, narrowing the window and growing the best line. isNewBest runs
// before checkPruning, which tests the value just updated. Turn 1 maximises, turn -1 minimises.
move movelist[MOVE_STACK_SIZE];
int sortvallist[MOVE_STACK_SIZE];
move* const moveptr = movelist;
int* const sortvalptr = sortvallist;
searchLine PVline;
int PVlinecompact[MAX_LINE];
int GLOBAL_interrupt = 0;

move selectionSort(move* moves, int* values, int n) {
  int best = -1;
  int chosen = 0;
  for (int i = 0; i < n; ++i) {
    if (values[i] != NOVAL && values[i] > best) {
      best = values[i];
      chosen = i;
    }
  }
  // A spent entry is skipped from then on, so repeated calls walk the list in falling order.
  values[chosen] = NOVAL;
  return moves[chosen];
}

move selectionSortAhead(move* moves, int* values, int n, int* nextChoice) {
  int best = -1, chosen = -1;
  int second = -1, runnerUp = -1;
  for (int i = 0; i < n; ++i) {
    const int value = values[i];
    if (value == NOVAL) continue;
    if (value > best) {
      second = best;
      runnerUp = chosen;
      best = value;
      chosen = i;
    } else if (value > second) {
      // With values 5, 7, 7 the first 7 is chosen and the second becomes the runner-up, which the
      // next call picks.
      second = value;
      runnerUp = i;
    }
  }
  if (chosen < 0) chosen = 0;
  *nextChoice = runnerUp;
  values[chosen] = NOVAL;
  return moves[chosen];
}

int isNewBest(int turn, int value, int* best) {
  if (value == ILLEGALVAL || value == NOVAL) return 0;
  const int taken = *best == NOVAL || (turn == 1 && value > *best) || (turn == -1 && value < *best);
  if (taken) *best = value;
  return taken;
}

int checkPruning(int turn, const int* value, int* alpha, int* beta, int* bound) {
  if (turn == 1) {
    // Equality does not cut: with window 100 to 200, a value of 200 raises alpha and 201 cuts.
    if (*value > *beta) {
      if (bound) *bound = 2;
      return 1;
    }
    if (*value > *alpha) {
      *alpha = *value;
      if (bound) *bound = 0;
    }
  } else if (turn == -1) {
    if (*value < *alpha) {
      if (bound) *bound = 1;
      return 1;
    }
    if (*value < *beta) {
      *beta = *value;
      if (bound) *bound = 0;
    }
  }
  return 0;
}

int determineMateVal(const char* board, move /*lastMove*/, char engineSide, int /*turn*/, int ply) {
  // Callers must have found no legal move first. Mated at ply 3, the engine gets 3000 - MATEVAL,
  // so later losses score higher.
  if (inCheckWrapper(engineSide, board)) return 1000 * ply - MATEVAL;
  if (inCheckWrapper(engineSide == 'W' ? 'B' : 'W', board)) return MATEVAL - 1000 * ply;
  return 0;
}

void prependLine(searchLine* line, move first, const searchLine* rest) {
  int count = rest->moveCount;
  // A full line loses its last move to make room.
  if (count > MAX_LINE - 1) count = MAX_LINE - 1;
  // Copy from the end so that `line` may be `rest` itself.
  for (int i = count; i > 0; --i) line->moves[i] = rest->moves[i - 1];
  line->moves[0] = first;
  line->moveCount = count + 1;
}

}  // namespace engine
