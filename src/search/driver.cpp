// Iterative deepening around miniMax.
#include "search/driver.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "eval/material.h"
#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "search/levels.h"
#include "search/minimax.h"
#include "search/threads.h"
#include "search/time_manager.h"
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

namespace {

// One root line of an iteration.
struct rankedLine {
  int value;
  int selDepth;
  move best;
  searchLine line;
};

// What one search keeps between its iterations for several root lines.
struct rootLines {
  std::vector<int> allowed;         // the root moves the search may play, as compactMoves
  std::vector<int> rest;            // those not yet the best move of a line
  std::vector<rankedLine> current;  // the lines of the iteration under way
  std::vector<rankedLine> shown;    // the lines of the last iteration reported in full
  int shownDepth = 0;               // and its depth
};

int lineTaken(const std::vector<rankedLine>& lines, int compact) {
  for (const rankedLine& l : lines) {
    if (makeCompactMove(l.best.fromFile, l.best.fromRank, l.best.toFile, l.best.toRank) == compact) return 1;
  }
  return 0;
}

// A further line often ends at its first move: the positions after it were
// searched for the lines before and the table answers them. It goes on along
// the table's moves while they are legal and lead to positions not yet on it.
void extendFromTable(const transpositionTable& table, const char* rootBoard, move lastMove, char side,
                     searchLine* line) {
  if (line->moveCount < 1) return;
  char board[64];
  std::memcpy(board, rootBoard, sizeof board);
  std::uint64_t keys[MAX_LINE + 1];
  keys[0] = generateHashKey(board, lastMove, side);
  move previous = lastMove;
  for (int i = 0; i < line->moveCount; ++i) {
    keys[i + 1] = modifyHashKey(keys[i], line->moves[i]);
    executeMove(board, line->moves[i]);
    previous = line->moves[i];
  }
  while (line->moveCount < MAX_LINE) {
    const int compact = tableMove(table, keys[line->moveCount]);
    if (compact == NOVAL || !compactOnBoard(compact)) return;
    const move next = makeMoveFromCompact(compact, previous, board);
    if (!isLegal(next, board, previous)) return;
    const std::uint64_t key = modifyHashKey(keys[line->moveCount], next);
    for (int i = 0; i <= line->moveCount; ++i) {
      if (keys[i] == key) return;
    }
    executeMove(board, next);
    line->moves[line->moveCount++] = next;
    keys[line->moveCount] = key;
    previous = next;
  }
}

// Lines 2 onwards of the iteration at `depth`: each the best of the allowed
// root moves that no line before it starts with, searched with the full
// window. Stops at an interrupt, the deadline or a deeper team iteration,
// keeping the lines finished.
void searchFurtherLines(searchContext* ctx, rootLines* lines, int wanted, move lastMove, int depth, std::uint64_t rootKey,
                        positionHistory* history) {
  const int* const givenMoves = ctx->rootMoves;
  const int givenCount = ctx->rootMoveCount;
  moveStack& stack = *ctx->stack;
  while (static_cast<int>(lines->current.size()) < wanted && !ctx->state->interrupt && !ctx->overtaken) {
    lines->rest.clear();
    for (int compact : lines->allowed) {
      if (!lineTaken(lines->current, compact)) lines->rest.push_back(compact);
    }
    if (lines->rest.empty()) break;
    ctx->rootMoves = lines->rest.data();
    ctx->rootMoveCount = static_cast<int>(lines->rest.size());
    ctx->selDepth = 0;
    rankedLine found{};
    found.best = noMove();
    miniMax(ctx, lastMove, stack.movelist, stack.sortvallist, 1, 0, depth, -INT_MAX, INT_MAX, &found.best, &found.value,
            rootKey, history, 0, &found.line);
    if (found.value == NOVAL || found.value == ILLEGALVAL || isNoMove(found.best) || ctx->state->interrupt ||
        ctx->overtaken) {
      break;
    }
    found.selDepth = ctx->selDepth;
    extendFromTable(*ctx->table, ctx->board, lastMove, ctx->engineSide, &found.line);
    lines->current.push_back(found);
  }
  ctx->rootMoves = givenMoves;
  ctx->rootMoveCount = givenCount;
}

void reportLine(const searchHooks* hooks, const iterationReport& base, const rankedLine& line, int rank, int count) {
  if (!hooks || !hooks->iterationDone) return;
  iterationReport report = base;
  report.selDepth = line.selDepth;
  report.value = line.value;
  report.best = line.best;
  report.line = &line.line;
  report.lineRank = rank;
  report.lineCount = count;
  hooks->iterationDone(report, hooks->frontEnd);
}

}  // namespace

move searchPosition(searchState* state, char* board, move lastMove, char engineSide, const searchLimits& given,
                    int* score, positionHistory* history, const searchHooks* hooks) {
  *score = NOVAL;
  const searchLimits limits = limitsAtLevel(given, given.level);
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
  // Several lines need the allowed root moves kept: the search overwrites the list.
  const int wantedLines = limits.lineCount > 1 ? limits.lineCount : 1;
  rootLines lines;
  if (wantedLines > 1) {
    for (int i = first; i < legal; ++i) {
      const move& m = rootMoves[i];
      if (rootMoveAllowed(limits.rootMoves, limits.rootMoveCount, m))
        lines.allowed.push_back(makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank));
    }
  }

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
  // What the last depth cost, for the clock's rule on starting another one:
  // a depth's time runs from the end of the one before, its searches again
  // with the full window included.
  std::int64_t depthStarted = start, lastDepthTime = 0;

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
      const iterationReport report{depth,       ctx.selDepth,    value,   outsideWindow, value < alpha,
                                   now - start, nodesSoFar(ctx), working, &rootLine};
      if (wantedLines == 1 || outsideWindow) {
        if (hooks && hooks->iterationDone) hooks->iterationDone(report, hooks->frontEnd);
      } else {
        // The further lines, then every line in order of value: the best
        // of them is the iteration's.
        lines.current.assign(1, rankedLine{value, ctx.selDepth, working, rootLine});
        searchFurtherLines(&ctx, &lines, wantedLines, lastMove, depth, rootKey, history);
        now = getTime();
        std::stable_sort(lines.current.begin(), lines.current.end(),
                         [](const rankedLine& a, const rankedLine& b) { return a.value > b.value; });
        const rankedLine& top = lines.current.front();
        *score = top.value;
        working = saved = top.best;
        rootLine = top.line;
        iterationReport all = report;
        all.elapsed = now - start;
        all.nodes = nodesSoFar(ctx);
        const int count = static_cast<int>(lines.current.size());
        for (int i = 0; i < count; ++i) reportLine(hooks, all, lines.current[i], i + 1, count);
        lines.shown = lines.current;
        lines.shownDepth = depth;
      }
    }
    if (outsideWindow) {
      alpha = -INT_MAX;
      beta = INT_MAX;
    } else {
      const int kept = *score;
      if (shared && kept != NOVAL && kept != ILLEGALVAL)
        shared->publish(finishedIteration{depth, ctx.selDepth, kept, working, rootLine});
      stack.PVline = rootLine;
      for (int i = 0; i < rootLine.moveCount; ++i) {
        const move& m = rootLine.moves[i];
        stack.PVlinecompact[i] = makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
      }
      ++depth;
      lastDepthTime = now - depthStarted;
      depthStarted = now;
      if (limits.aheadOfTeam && shared) {
        const int ahead = shared->depthFlag()->load(std::memory_order_relaxed) + 1 + limits.aheadOfTeam;
        if (ahead > depth) depth = ahead;
      }
      alpha = kept - 500;
      beta = kept + 500;
      if (limits.endOnProvenMate && (kept >= HASHMATEVAL || kept <= -HASHMATEVAL)) break;
    }
    if (state->interrupt) break;
    // Under a clock a depth that would not finish is not begun; a value
    // outside the window is searched again whatever the clock says.
    if (!outsideWindow && !anotherIterationFits(now, ctx.deadline, limits.softMargin, lastDepthTime)) break;
  } while (now < ctx.deadline && depth <= lastDepth);

  // 3. Below full strength the level picks among the last lines shown, and
  // shows the one it plays last.
  if (limits.level < FULL_STRENGTH && !lines.shown.empty()) {
    std::vector<int> values;
    for (const rankedLine& l : lines.shown) values.push_back(l.value);
    const rankedLine& played =
        lines.shown[levelChoice(limits.level, values.data(), static_cast<int>(values.size()), &state->random)];
    saved = played.best;
    *score = played.value;
    const iterationReport report{lines.shownDepth, played.selDepth, played.value, 0, 0, now - start, nodesSoFar(ctx),
                                 played.best, &played.line};
    reportLine(hooks, report, played, 1, 1);
  }

  // 4. Summary, once the helpers have stopped: their nodes count too.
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
