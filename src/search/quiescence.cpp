// The quiescence search, in the same engine-relative minimax form as the main search.
#include "search/quiescence.h"

#include "eval/evaluate.h"
#include "movegen/generate.h"
#include "search/node_rules.h"
#include "state/make_move.h"

namespace engine {

void tacticaleval(moveStack* stack, move lastMove, move* moveTop, int* sortTop, char* board, int turn, int alpha,
                  int beta, char engineSide, int* score, const int* evalHint, evalData* data) {
  // 1. Make the move unless the caller has; stand pat on the static value.
  if (!evalHint) {
    executeMove(board, lastMove, data);
    ++stack->nodes;
  }
  *score = evaluate(board, engineSide, lastMove, turn, data);
  if (*score == ILLEGALVAL) {
    undoMove(board, lastMove, data);
    return;
  }
  // 2. The stand-pat value may already cut off.
  if (checkPruning(turn, score, &alpha, &beta, nullptr) || !hasMoveStackRoom(stack, moveTop)) {
    undoMove(board, lastMove, data);
    return;
  }
  // 3. Tactical moves; a king capture means the last move was illegal.
  int status = 0;
  const int n = tacticalgen(lastMove, moveTop, sortTop, board, sideToPlay(turn, engineSide), &status);
  if (status == GEN_KING_CAPTURE) {
    *score = ILLEGALVAL;
    undoMove(board, lastMove, data);
    return;
  }
  // 4. Best first, the window narrowing as values come in.
  int child = NOVAL;
  moveOrder order = prepareOrdering(sortTop, n);
  for (int i = 0; i < n; ++i) {
    int following;
    const move next = nextInOrder(moveTop, sortTop, n, &order, &following);
    tacticaleval(stack, next, moveTop + n, sortTop + n, board, -turn, alpha, beta, engineSide, &child, nullptr, data);
    if (isNewBest(turn, child, score) && checkPruning(turn, score, &alpha, &beta, nullptr)) break;
  }
  undoMove(board, lastMove, data);
}

}  // namespace engine
