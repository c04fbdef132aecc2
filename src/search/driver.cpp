// Iterative deepening around miniMax.
#include "search/driver.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "search/levels.h"
#include "search/minimax.h"
#include "search/shown_line.h"
#include "search/threads.h"
#include "search/time_manager.h"
#include "state/make_move.h"
#include "state/material.h"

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

// One root line of an iteration, as the search found it.
struct rankedLine {
  int value;
  int selDepth;
  move best;
  nodeLines lines;
};

// A result as it is shown: its report, and the line the report points at
// once handed out.
struct shownResult {
  iterationReport report{};
  searchLine line{};
};

iterationReport handOut(const shownResult& result) {
  iterationReport out = result.report;
  out.line = &result.line;
  return out;
}

// Fits a report to its line: the line starts with the move (a root move is
// legal, so only a line cut before its first move lacks it), and the
// deepest ply reached is at least the line's length.
void settle(shownResult* result) {
  if (result->line.moveCount == 0 || !sameSquares(result->line.moves[0], result->report.best)) {
    result->line.moves[0] = result->report.best;
    result->line.moveCount = 1;
  }
  if (result->report.selDepth < result->line.moveCount) result->report.selDepth = result->line.moveCount;
}

// The shown form of a line the search found, under the report `base`.
shownResult showFound(const lineRoot& root, const iterationReport& base, const rankedLine& found) {
  shownResult result{base, {}};
  result.report.best = found.best;
  result.report.value = found.value;
  result.report.selDepth = found.selDepth;
  showLine(root, found.lines.value.moves, found.lines.value.moveCount, &result.report.value, &result.line);
  settle(&result);
  return result;
}

// The move kept after a fall below the window, with the line it was shown
// with and the new bound.
shownResult showKept(const lineRoot& root, const iterationReport& base, const shownResult& kept) {
  shownResult result{base, {}};
  showLine(root, kept.line, &result.report.value, &result.line);
  settle(&result);
  return result;
}

// Line `rank` of `count`; with one line, the report as it stands.
void report(const searchHooks* hooks, const shownResult& result, int rank, int count) {
  if (!hooks || !hooks->iterationDone) return;
  iterationReport out = handOut(result);
  out.lineRank = rank;
  out.lineCount = count;
  hooks->iterationDone(out, hooks->frontEnd);
}

// What one search keeps between its iterations for several root lines.
struct rootLines {
  std::vector<int> allowed;         // the root moves the search may play, as compactMoves
  std::vector<int> rest;            // those not yet the best move of a line
  std::vector<rankedLine> current;  // the lines of the iteration under way
  std::vector<int> shownValues;     // the values the search found for the lines of the last iteration shown
  std::vector<shownResult> shown;   // and those lines as shown, best first
};

int lineTaken(const std::vector<rankedLine>& lines, int compact) {
  for (const rankedLine& l : lines) {
    if (makeCompactMove(l.best.fromFile, l.best.fromRank, l.best.toFile, l.best.toRank) == compact) return 1;
  }
  return 0;
}

// A further line often ends at its first move: the positions after it were
// searched for the lines before and the table answers them. Its order line
// goes on along the table's moves while they are legal and lead to
// positions not yet on it, for the move ordering of the next search.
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
// window. Stops at an interrupt or the deadline, keeping the lines
// finished. A deeper iteration of the team does not end them: the lines of
// one depth are shown together or not at all.
void searchFurtherLines(searchContext* ctx, rootLines* lines, int wanted, move lastMove, int depth,
                        std::uint64_t rootKey, positionHistory* history) {
  const int* const givenMoves = ctx->rootMoves;
  const int givenCount = ctx->rootMoveCount;
  const std::atomic<int>* const teamDepth = ctx->teamDepth;
  ctx->teamDepth = nullptr;
  ctx->overtaken = 0;
  moveStack& stack = *ctx->stack;
  while (static_cast<int>(lines->current.size()) < wanted && !ctx->state->interrupt) {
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
            rootKey, history, 0, &found.lines);
    if (found.value == NOVAL || found.value == ILLEGALVAL || isNoMove(found.best) || ctx->state->interrupt) break;
    found.selDepth = ctx->selDepth;
    extendFromTable(*ctx->table, ctx->board, lastMove, ctx->engineSide, &found.lines.order);
    lines->current.push_back(found);
  }
  ctx->rootMoves = givenMoves;
  ctx->rootMoveCount = givenCount;
  ctx->teamDepth = teamDepth;
}

// Drops from the level's root lines the captures it overlooks; the stand-in
// becomes the first move it sees.
void overlookAtRoot(int level, const move* moves, int count, randomSource* random, rootLines* lines, move* standIn) {
  std::vector<int> captures, overlooked(lines->allowed.size());
  std::vector<move> seenMoves;
  for (int i = 0; i < count; ++i) {
    const move& m = moves[i];
    const int compact = makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
    if (std::find(lines->allowed.begin(), lines->allowed.end(), compact) == lines->allowed.end()) continue;
    const int taken = m.enPassant ? m.toFile * 8 + m.fromRank : m.captured != '-' ? m.toFile * 8 + m.toRank : -1;
    captures.push_back(taken);
    seenMoves.push_back(m);
  }
  levelOverlooks(level, captures.data(), static_cast<int>(captures.size()), random, overlooked.data());
  std::vector<int> kept;
  int stand = -1;
  for (std::size_t i = 0; i < captures.size(); ++i) {
    if (overlooked[i]) continue;
    const move& m = seenMoves[i];
    kept.push_back(makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank));
    if (stand < 0) stand = static_cast<int>(i);
  }
  lines->allowed = kept;
  if (stand >= 0) *standIn = seenMoves[stand];
}

// Waits until `until` (getTime() milliseconds) or the search's deadline,
// reading the input as the search does, until it asks for the answer.
void awaitAnswerTime(searchContext* ctx, std::int64_t until) {
  const searchHooks* hooks = ctx->hooks;
  for (std::int64_t now = getTime(); now < until && now < ctx->deadline; now = getTime()) {
    if (hooks && hooks->stopRequested && hooks->stopRequested(hooks->frontEnd, &ctx->deadline)) return;
    sleepMillis(1);
  }
}

}  // namespace

move searchPosition(searchState* state, char* board, move lastMove, char engineSide, const searchLimits& given,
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
  while (first < legal && !rootMoveAllowed(given.rootMoves, given.rootMoveCount, rootMoves[first])) {
    ++first;
  }
  if (first == legal) return noMove();
  // A level thinks longer with more moves to choose among.
  int choices = 0;
  if (given.level < FULL_STRENGTH) {
    for (int i = first; i < legal; ++i) choices += rootMoveAllowed(given.rootMoves, given.rootMoveCount, rootMoves[i]);
  }
  const searchLimits limits = limitsAtLevel(given, given.level, choices);
  move working = rootMoves[first];
  move saved = working;
  // Several lines need the allowed root moves kept: the search overwrites the
  // list. A level searches more lines than it shows.
  const int wantedLines = limits.lineCount > 1 ? limits.lineCount : 1;
  const int shownLines = given.lineCount > 1 ? given.lineCount : 1;
  rootLines lines;
  if (wantedLines > 1) {
    for (int i = first; i < legal; ++i) {
      const move& m = rootMoves[i];
      if (rootMoveAllowed(limits.rootMoves, limits.rootMoveCount, m))
        lines.allowed.push_back(makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank));
    }
  }
  // A weak level searches only the root moves it sees; the stand-in is one.
  const int overlooking = wantedLines > 1 && levelOverlookPercent(limits.level) > 0 && limits.level < FULL_STRENGTH;
  if (overlooking) {
    overlookAtRoot(limits.level, rootMoves + first, legal - first, &state->random, &lines, &working);
    saved = working;
  }

  // 1. Root key, window, clock and counters.
  const std::uint64_t rootKey = generateHashKey(board, lastMove, engineSide);
  int alpha = -INT_MAX, beta = INT_MAX, depth = limits.firstDepth > 1 ? limits.firstDepth : 1;
  const std::int64_t start = getTime();
  const std::int64_t deadline = limits.timeBudget == NO_TIME_LIMIT ? INT64_MAX / 2 : start + limits.timeBudget;
  searchContext ctx = makeSearchContext(state, board, engineSide, &rootData, deadline, hooks);
  ctx.nodeLimit = limits.nodeLimit;
  ctx.rootMoves = overlooking ? lines.allowed.data() : limits.rootMoves;
  ctx.rootMoveCount = overlooking ? static_cast<int>(lines.allowed.size()) : limits.rootMoveCount;
  const int lastDepth = limits.maxDepth < MAX_ITERATION_DEPTH ? limits.maxDepth : MAX_ITERATION_DEPTH;
  state->interrupt = 0;
  stack.nodes = 0;
  nodeLines rootLine;
  rootLine.order.moveCount = 0;
  std::int64_t now;
  // A level searches alone: it plays alike at any thread count.
  searchTeam* const team =
      state->team && state->team->size() > 0 && limits.level >= FULL_STRENGTH ? state->team : nullptr;
  if (team) team->start(board, lastMove, engineSide, limits, *history);
  ctx.team = team;
  teamIterations* const shared = team ? &team->iterations() : state->iterations;
  if (shared) ctx.teamDepth = shared->depthFlag();
  ctx.marks = team ? &team->marks() : state->marks;
  // The lines shown are checked against the game as it stands, and the
  // move played keeps the line it was last shown with. A helper shows nothing.
  const lineRoot root{board, lastMove, engineSide, history, state->table};
  const int showing = hooks && (hooks->iterationDone || hooks->searchDone);
  shownResult played;
  int havePlayed = 0;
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
    rootLine.value.moveCount = 0;
    miniMax(&ctx, lastMove, rootMoves, stack.sortvallist, 1, 0, depth, alpha, beta, &working, score, rootKey, history,
            0, &rootLine);
    now = getTime();
    finishedIteration adopted;
    if (ctx.overtaken && !state->interrupt && shared->deepest(&adopted) && adopted.depth >= depth) {
      depth = adopted.depth;
      ctx.selDepth = adopted.selDepth;
      *score = adopted.value;
      working = adopted.best;
      rootLine = adopted.lines;
      alpha = -INT_MAX;
      beta = INT_MAX;
    }
    const int value = *score;
    const int outsideWindow = value < alpha || value > beta;
    if (value != NOVAL && value != ILLEGALVAL) {
      // After a fall below the window the previous best move is kept, and
      // shown with its line under the new bound.
      const int fellBelow = value < alpha;
      if (fellBelow) working = saved;
      else saved = working;
      const iterationReport base{depth,       ctx.selDepth,    value,   outsideWindow, fellBelow,
                                 now - start, nodesSoFar(ctx), working, nullptr};
      if (wantedLines == 1 || outsideWindow) {
        if (showing) {
          const shownResult shown = fellBelow && havePlayed
                                        ? showKept(root, base, played)
                                        : showFound(root, base, {value, ctx.selDepth, working, rootLine});
          report(hooks, shown, 1, 1);
          if (!fellBelow) {
            played = shown;
            havePlayed = 1;
          }
        }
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
        rootLine = top.lines;
        iterationReport all = base;
        all.elapsed = now - start;
        all.nodes = nodesSoFar(ctx);
        lines.shown.clear();
        lines.shownValues.clear();
        for (const rankedLine& l : lines.current) {
          lines.shown.push_back(showFound(root, all, l));
          lines.shownValues.push_back(l.value);
        }
        const int count = std::min(shownLines, static_cast<int>(lines.shown.size()));
        for (int i = 0; i < count; ++i) report(hooks, lines.shown[i], i + 1, count);
        played = lines.shown.front();
        played.report.lineCount = count;
        havePlayed = 1;
      }
    }
    if (outsideWindow) {
      alpha = -INT_MAX;
      beta = INT_MAX;
    } else {
      const int kept = *score;
      if (shared && kept != NOVAL && kept != ILLEGALVAL)
        shared->publish(finishedIteration{depth, ctx.selDepth, kept, working, rootLine});
      stack.PVline = rootLine.order;
      for (int i = 0; i < rootLine.order.moveCount; ++i) {
        const move& m = rootLine.order.moves[i];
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
    // A level spends its nodes by whole iterations; once one has finished,
    // one that runs far beyond the budget is cut.
    if (limits.levelNodes != NO_NODE_LIMIT && !outsideWindow) {
      if (!levelIterationFits(nodesSoFar(ctx), limits.levelNodes)) break;
      const std::int64_t cut = limits.levelNodes * LEVEL_NODE_OVERRUN;
      if (ctx.nodeLimit == NO_NODE_LIMIT || ctx.nodeLimit > cut) ctx.nodeLimit = cut;
    }
  } while (now < ctx.deadline && depth <= lastDepth);

  // A level answers no sooner than it would have thought, unless stopped.
  if (limits.answerNotBefore > 0 && !ctx.stoppedByInput) {
    awaitAnswerTime(&ctx, start + limits.answerNotBefore);
    now = getTime();
  }

  // 3. Below full strength the level picks among the last lines shown, and
  // shows the one it plays last.
  if (limits.level < FULL_STRENGTH && !lines.shown.empty()) {
    const int chosen =
        levelChoice(limits.level, lines.shownValues.data(), static_cast<int>(lines.shownValues.size()), &state->random);
    played = lines.shown[chosen];
    played.report.elapsed = now - start;
    played.report.nodes = nodesSoFar(ctx);
    saved = played.report.best;
    *score = lines.shownValues[chosen];
    played.report.lineCount = std::min(shownLines, static_cast<int>(lines.shown.size()));
    report(hooks, played, 1, played.report.lineCount);
  }

  // 4. Summary, once the helpers have stopped: their nodes count too. The
  // move played comes with a reply for a client that ponders.
  if (team) team->stop();
  if (hooks && hooks->searchDone) {
    if (havePlayed) {
      addReply(root, &played.line);
      settle(&played);
    }
    const iterationReport playedReport = handOut(played);
    hooks->searchDone(searchSummary{depth, now - start, nodesSoFar(ctx), havePlayed ? &playedReport : nullptr},
                      hooks->frontEnd);
  }
  return saved;
}

move buildTree(searchState* state, char* board, move lastMove, int maxDepth, char engineSide, int* score,
               positionHistory* history, const searchHooks* hooks, std::int64_t timeBudget) {
  const searchLimits limits{maxDepth, timeBudget, NO_NODE_LIMIT, nullptr, 0};
  return searchPosition(state, board, lastMove, engineSide, limits, score, history, hooks);
}

}  // namespace engine
