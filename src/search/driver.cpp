// Iterative deepening around miniMax.
#include "search/driver.h"

#include <climits>

#include "eval/material.h"
#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "rules/check.h"
#include "search/minimax.h"
#include "search/threads.h"
#include "state/make_move.h"
#include "state/position.h"

namespace engine {

move noMove() {
  move none{};
  none.fromFile = none.fromRank = none.toFile = none.toRank = -1;
  none.piece = none.captured = '-';
  none.promotion = 'X';
  return none;
}

int isNoMove(const move& record) { return record.fromFile < 0; }

std::unique_ptr<searchState> makeSearchState(transpositionTable* table, const randomSource& random) {
  auto state = std::make_unique<searchState>();
  state->table = table;
  state->random = random;
  return state;
}

move searchPosition(searchState* state, char* board, move lastMove, char engineSide, const searchLimits& limits,
                    int* score, positionHistory* history, const searchHooks* hooks) {
  *score = NOVAL;
  // 0. A root whose side not to move is in check is refused; a root without
  // a legal move has nothing to search. Otherwise the first legal move in
  // generation order (among those allowed) stands in until an iteration
  // adopts one.
  if (inCheckWrapper(engineSide == 'W' ? 'B' : 'W', board)) return noMove();
  evalData rootData = buildEvalDataWithKings(board);
  moveStack& stack = state->stack;
  move* const rootMoves = stack.movelist;
  const int legal = legalMoves(board, lastMove, engineSide, kingsOf(&rootData), rootMoves, stack.sortvallist);
  int first = 0;
  while (first < legal && !rootMoveAllowed(limits.rootMoves, limits.rootMoveCount, rootMoves[first])) {
    ++first;
  }
  if (first == legal) return noMove();
  move working = rootMoves[first];
  move saved = working;

  // 1. Root key, window, clock and counters.
  const std::uint64_t rootKey = generateHashKey(board, lastMove, engineSide);
  int alpha = -INT_MAX, beta = INT_MAX, depth = limits.firstDepth > 1 ? limits.firstDepth : 1;
  const std::int64_t start = getTime();
  const std::int64_t deadline = limits.timeBudget == NO_TIME_LIMIT ? INT64_MAX / 2 : start + limits.timeBudget;
  searchContext ctx = makeSearchContext(state, board, engineSide, &rootData, deadline, hooks);
  ctx.nodeLimit = limits.nodeLimit;
  ctx.rootMoves = limits.rootMoves;
  ctx.rootMoveCount = limits.rootMoveCount;
  const int lastDepth = limits.maxDepth < MAX_ITERATION_DEPTH ? limits.maxDepth : MAX_ITERATION_DEPTH;
  state->interrupt = 0;
  stack.nodes = 0;
  searchLine rootLine;
  rootLine.moveCount = 0;
  std::int64_t now;
  searchTeam* const team = state->team && state->team->size() > 0 ? state->team : nullptr;
  if (team) team->start(board, lastMove, engineSide, limits, *history);
  ctx.team = team;
  teamIterations* const shared = team ? &team->iterations() : state->iterations;
  if (shared) ctx.teamDepth = shared->depthFlag();

  // 2. Iterations. One overtaken by another search of the team becomes that
  // search's deeper iteration, inside the window by construction.
  do {
    ctx.selDepth = 0;
    ctx.iterationDepth = depth;
    ctx.overtaken = 0;
    miniMax(&ctx, lastMove, rootMoves, stack.sortvallist, 1, 0, depth, alpha, beta, &working, score, rootKey, history,
            0, &rootLine);
    now = getTime();
    finishedIteration adopted;
    if (ctx.overtaken && !state->interrupt && shared->deepest(&adopted) && adopted.depth >= depth) {
      depth = adopted.depth;
      ctx.selDepth = adopted.selDepth;
      *score = adopted.value;
      working = adopted.best;
      rootLine = adopted.line;
      alpha = -INT_MAX;
      beta = INT_MAX;
    }
    const int value = *score;
    const int outsideWindow = value < alpha || value > beta;
    if (value != NOVAL && value != ILLEGALVAL) {
      // After a fall below the window the previous best move is kept.
      if (value < alpha) working = saved;
      else saved = working;
      if (hooks && hooks->iterationDone) {
        const iterationReport report{depth,       ctx.selDepth,    value,   outsideWindow, value < alpha,
                                     now - start, nodesSoFar(ctx), working, &rootLine};
        hooks->iterationDone(report, hooks->frontEnd);
      }
    }
    if (outsideWindow) {
      alpha = -INT_MAX;
      beta = INT_MAX;
    } else {
      if (shared && value != NOVAL && value != ILLEGALVAL)
        shared->publish(finishedIteration{depth, ctx.selDepth, value, working, rootLine});
      stack.PVline = rootLine;
      for (int i = 0; i < rootLine.moveCount; ++i) {
        const move& m = rootLine.moves[i];
        stack.PVlinecompact[i] = makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
      }
      ++depth;
      if (limits.aheadOfTeam && shared) {
        const int ahead = shared->depthFlag()->load(std::memory_order_relaxed) + 1 + limits.aheadOfTeam;
        if (ahead > depth) depth = ahead;
      }
      alpha = value - 500;
      beta = value + 500;
      if (limits.endOnProvenMate && (value >= HASHMATEVAL || value <= -HASHMATEVAL)) break;
    }
    if (state->interrupt) break;
  } while (now < ctx.deadline && depth <= lastDepth);

  // 3. Summary, once the helpers have stopped: their nodes count too.
  if (team) team->stop();
  if (hooks && hooks->searchDone)
    hooks->searchDone(searchSummary{depth, now - start, nodesSoFar(ctx)}, hooks->frontEnd);
  return saved;
}

move buildTree(searchState* state, char* board, move lastMove, int maxDepth, char engineSide, int* score,
               positionHistory* history, const searchHooks* hooks, std::int64_t timeBudget) {
  const searchLimits limits{maxDepth, timeBudget, NO_NODE_LIMIT, nullptr, 0};
  return searchPosition(state, board, lastMove, engineSide, limits, score, history, hooks);
}

}  // namespace engine
