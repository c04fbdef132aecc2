// Iterative deepening around miniMax.
#include "search/driver.h"

#include <climits>

#include "eval/material.h"
#include "frontend/platform.h"
#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "rules/check.h"
#include "search/minimax.h"
#include "search/move_stack.h"
#include "state/make_move.h"
#include "state/position.h"

namespace engine {

int MAXTIME = 5000;

move noMove() {
  move none{};
  none.fromFile = none.fromRank = none.toFile = none.toRank = -1;
  none.piece = none.captured = '-';
  none.promotion = 'X';
  return none;
}

int isNoMove(const move& record) { return record.fromFile < 0; }

move searchPosition(char* board, move lastMove, char engineSide, const searchLimits& limits, int* score,
                    positionHistory* history, const searchHooks* hooks) {
  *score = NOVAL;
  // 0. A root whose side not to move is in check is refused; a root without
  // a legal move has nothing to search. Otherwise the first legal move in
  // generation order (among those allowed) stands in until an iteration
  // adopts one.
  if (inCheckWrapper(engineSide == 'W' ? 'B' : 'W', board)) return noMove();
  evalData rootData = buildEvalDataWithKings(board);
  const int legal = legalMoves(board, lastMove, engineSide, &rootData, moveptr, sortvalptr);
  int first = 0;
  while (first < legal && !rootMoveAllowed(limits.rootMoves, limits.rootMoveCount, moveptr[first])) {
    ++first;
  }
  if (first == legal) return noMove();
  move working = moveptr[first];
  move saved = working;

  // 1. Root key, window, clock and counters.
  const std::uint64_t rootKey = generateHashKey(board, lastMove, engineSide);
  int alpha = -INT_MAX, beta = INT_MAX, depth = 1;
  const std::int64_t start = getTime();
  const std::int64_t deadline = limits.timeBudget == NO_TIME_LIMIT ? INT64_MAX / 2 : start + limits.timeBudget;
  searchContext ctx = makeSearchContext(board, engineSide, &rootData, deadline, hooks);
  ctx.nodeLimit = limits.nodeLimit;
  ctx.rootMoves = limits.rootMoves;
  ctx.rootMoveCount = limits.rootMoveCount;
  const int lastDepth = limits.maxDepth < MAX_ITERATION_DEPTH ? limits.maxDepth : MAX_ITERATION_DEPTH;
  GLOBAL_interrupt = 0;
  GLOBAL_nodes = 0;
  searchLine rootLine;
  rootLine.moveCount = 0;
  std::int64_t now;

  // 2. Iterations.
  do {
    ctx.selDepth = 0;
    miniMax(&ctx, lastMove, moveptr, sortvalptr, 1, 0, depth, alpha, beta, &working, score, rootKey, history, 0,
            &rootLine);
    now = getTime();
    const int value = *score;
    const int outsideWindow = value < alpha || value > beta;
    if (value != NOVAL && value != ILLEGALVAL) {
      // After a fall below the window the previous best move is kept.
      if (value < alpha) working = saved;
      else saved = working;
      if (hooks && hooks->iterationDone) {
        const iterationReport report{depth,       ctx.selDepth, value,   outsideWindow, value < alpha,
                                     now - start, GLOBAL_nodes, working, &rootLine};
        hooks->iterationDone(report, hooks->frontEnd);
      }
    }
    if (outsideWindow) {
      alpha = -INT_MAX;
      beta = INT_MAX;
    } else {
      PVline = rootLine;
      for (int i = 0; i < PVline.moveCount; ++i) {
        const move& m = PVline.moves[i];
        PVlinecompact[i] = makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
      }
      ++depth;
      alpha = value - 500;
      beta = value + 500;
    }
    if (GLOBAL_interrupt) break;
  } while (now < ctx.deadline && depth <= lastDepth);

  // 3. Summary.
  if (hooks && hooks->searchDone) hooks->searchDone(searchSummary{depth, now - start, GLOBAL_nodes}, hooks->frontEnd);
  return saved;
}

move buildTree(char* board, move lastMove, int maxDepth, char engineSide, int* score, positionHistory* history,
               const searchHooks* hooks, int analyzing) {
  const searchLimits limits{maxDepth, analyzing ? NO_TIME_LIMIT : MAXTIME, NO_NODE_LIMIT, nullptr, 0};
  return searchPosition(board, lastMove, engineSide, limits, score, history, hooks);
}

}  // namespace engine
