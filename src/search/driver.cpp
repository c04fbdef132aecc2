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
    if (compactOf(l.best) == compact) return 1;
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
void overlookAtRoot(levelStrength strength, const move* moves, int count, randomSource* random, rootLines* lines,
                    move* standIn) {
  std::vector<int> captures, overlooked(lines->allowed.size());
  std::vector<move> seenMoves;
  for (int i = 0; i < count; ++i) {
    const move& m = moves[i];
    const int compact = compactOf(m);
    if (std::find(lines->allowed.begin(), lines->allowed.end(), compact) == lines->allowed.end()) continue;
    const int taken = m.enPassant ? m.toFile * 8 + m.fromRank : m.captured != '-' ? m.toFile * 8 + m.toRank : -1;
    captures.push_back(taken);
    seenMoves.push_back(m);
  }
  levelOverlooks(strength, captures.data(), static_cast<int>(captures.size()), random, overlooked.data());
  std::vector<int> kept;
  int stand = -1;
  for (std::size_t i = 0; i < captures.size(); ++i) {
    if (overlooked[i]) continue;
    const move& m = seenMoves[i];
    kept.push_back(compactOf(m));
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

// One call of searchPosition, step by step: the root, then iterations until
// the clock, a limit or a proven mate ends them, then the level's choice and
// the summary.
class rootSearch {
 public:
  rootSearch(searchState* state, char* board, move lastMove, char engineSide, const searchLimits& given, int* score,
             positionHistory* history, const searchHooks* hooks)
      : state_(state),
        board_(board),
        lastMove_(lastMove),
        engineSide_(engineSide),
        given_(given),
        limits_(given),
        shownLines_(given.lineCount > 1 ? given.lineCount : 1),
        score_(score),
        history_(history),
        hooks_(hooks),
        stack_(state->stack),
        root_{board, lastMove, engineSide, history, state->table},
        showing_(hooks && (hooks->iterationDone || hooks->searchDone)),
        ctx_(makeSearchContext(state, board, engineSide, &rootData_, 0, hooks)) {}

  move run() {
    *score_ = NOVAL;
    if (!prepareRoot()) return noMove();
    start();
    do {
      searchIteration();
      const int outsideWindow = *score_ < alpha_ || *score_ > beta_;
      if (*score_ != NOVAL && *score_ != ILLEGALVAL) showIteration(outsideWindow);
      if (outsideWindow) {
        alpha_ = -INT_MAX;
        beta_ = INT_MAX;
      } else if (finishIteration()) {
        break;
      }
      if (state_->interrupt) break;
      // Under a clock a depth that would not finish is not begun; a value
      // outside the window is searched again whatever the clock says.
      if (!outsideWindow && !anotherIterationFits(now_, ctx_.deadline, limits_.softMargin, lastDepthTime_)) break;
      if (!outsideWindow && !levelBudgetAllowsMore()) break;
    } while (now_ < ctx_.deadline && depth_ <= lastDepth_);
    // A level answers no sooner than it would have thought, unless stopped.
    if (limits_.answerNotBefore > 0 && !ctx_.stoppedByInput) {
      awaitAnswerTime(&ctx_, start_ + limits_.answerNotBefore);
      now_ = getTime();
    }
    chooseAtLevel();
    summarise();
    return saved_;
  }

 private:
  // 0. A root whose side not to move is in check is refused; a root without
  // a legal move has nothing to search. Otherwise the first legal move in
  // generation order (among those allowed) stands in until an iteration
  // adopts one. Returns 0 when there is nothing to search.
  int prepareRoot() {
    if (inCheckWrapper(engineSide_ == 'W' ? 'B' : 'W', board_)) return 0;
    rootData_ = buildEvalDataWithKings(board_);
    rootMoves_ = stack_.movelist;
    const int legal = legalMoves(board_, lastMove_, engineSide_, kingsOf(&rootData_), rootMoves_, stack_.sortvallist);
    int first = 0;
    while (first < legal && !rootMoveAllowed(given_.rootMoves, given_.rootMoveCount, rootMoves_[first])) ++first;
    if (first == legal) return 0;
    // A level thinks longer with more moves to choose among.
    int choices = 0;
    if (given_.level < FULL_STRENGTH) {
      for (int i = first; i < legal; ++i)
        choices += rootMoveAllowed(given_.rootMoves, given_.rootMoveCount, rootMoves_[i]);
    }
    limits_ = limitsAtLevel(given_, playing(), choices);
    working_ = saved_ = rootMoves_[first];
    // Several lines need the allowed root moves kept: the search overwrites
    // the list. A level searches more lines than it shows.
    wantedLines_ = limits_.lineCount > 1 ? limits_.lineCount : 1;
    if (wantedLines_ > 1) {
      for (int i = first; i < legal; ++i) {
        const move& m = rootMoves_[i];
        if (rootMoveAllowed(limits_.rootMoves, limits_.rootMoveCount, m)) lines_.allowed.push_back(compactOf(m));
      }
    }
    // A weak level searches only the root moves it sees; the stand-in is one.
    overlooking_ = wantedLines_ > 1 && levelOverlookPercent(playing()) > 0;
    if (overlooking_) {
      overlookAtRoot(playing(), rootMoves_ + first, legal - first, &state_->random, &lines_, &working_);
      saved_ = working_;
    }
    return 1;
  }

  // 1. Root key, window, clock, counters and the team.
  void start() {
    rootKey_ = generateHashKey(board_, lastMove_, engineSide_);
    depth_ = limits_.firstDepth > 1 ? limits_.firstDepth : 1;
    start_ = getTime();
    const std::int64_t deadline = limits_.timeBudget == NO_TIME_LIMIT ? INT64_MAX / 2 : start_ + limits_.timeBudget;
    ctx_ = makeSearchContext(state_, board_, engineSide_, &rootData_, deadline, hooks_);
    ctx_.nodeLimit = limits_.nodeLimit;
    ctx_.rootMoves = overlooking_ ? lines_.allowed.data() : limits_.rootMoves;
    ctx_.rootMoveCount = overlooking_ ? static_cast<int>(lines_.allowed.size()) : limits_.rootMoveCount;
    lastDepth_ = limits_.maxDepth < MAX_ITERATION_DEPTH ? limits_.maxDepth : MAX_ITERATION_DEPTH;
    state_->interrupt = 0;
    stack_.nodes = 0;
    rootLine_.order.moveCount = 0;
    // A level searches alone: it plays alike at any thread count.
    team_ = state_->team && state_->team->size() > 0 && limits_.level >= FULL_STRENGTH ? state_->team : nullptr;
    if (team_) team_->start(board_, lastMove_, engineSide_, limits_, *history_);
    ctx_.team = team_;
    shared_ = team_ ? &team_->iterations() : state_->iterations;
    if (shared_) ctx_.teamDepth = shared_->depthFlag();
    ctx_.marks = team_ ? &team_->marks() : state_->marks;
    depthStarted_ = start_;
  }

  // 2. One iteration. One overtaken by another search of the team becomes
  // that search's deeper iteration, inside the window by construction.
  void searchIteration() {
    ctx_.selDepth = 0;
    ctx_.iterationDepth = depth_;
    ctx_.overtaken = 0;
    rootLine_.value.moveCount = 0;
    miniMax(&ctx_, lastMove_, rootMoves_, stack_.sortvallist, 1, 0, depth_, alpha_, beta_, &working_, score_, rootKey_,
            history_, 0, &rootLine_);
    now_ = getTime();
    finishedIteration adopted;
    if (ctx_.overtaken && !state_->interrupt && shared_->deepest(&adopted) && adopted.depth >= depth_) {
      depth_ = adopted.depth;
      ctx_.selDepth = adopted.selDepth;
      *score_ = adopted.value;
      working_ = adopted.best;
      rootLine_ = adopted.lines;
      alpha_ = -INT_MAX;
      beta_ = INT_MAX;
    }
  }

  // 3. What the iteration found, reported: after a fall below the window the
  // previous best move is kept, and shown with its line under the new bound;
  // with several lines, the further ones are searched first.
  void showIteration(int outsideWindow) {
    const int value = *score_;
    const int fellBelow = value < alpha_;
    if (fellBelow) working_ = saved_;
    else saved_ = working_;
    const iterationReport base{depth_,        ctx_.selDepth,    value,    outsideWindow, fellBelow,
                               now_ - start_, nodesSoFar(ctx_), working_, nullptr};
    if (wantedLines_ > 1 && !outsideWindow) {
      showAllLines(base);
      return;
    }
    if (!showing_) return;
    const shownResult shown = fellBelow && havePlayed_
                                  ? showKept(root_, base, played_)
                                  : showFound(root_, base, {value, ctx_.selDepth, working_, rootLine_});
    report(hooks_, shown, 1, 1);
    if (!fellBelow) {
      played_ = shown;
      havePlayed_ = 1;
    }
  }

  // The further lines, then every line in order of value: the best of them
  // is the iteration's.
  void showAllLines(const iterationReport& base) {
    lines_.current.assign(1, rankedLine{*score_, ctx_.selDepth, working_, rootLine_});
    searchFurtherLines(&ctx_, &lines_, wantedLines_, lastMove_, depth_, rootKey_, history_);
    now_ = getTime();
    std::stable_sort(lines_.current.begin(), lines_.current.end(),
                     [](const rankedLine& a, const rankedLine& b) { return a.value > b.value; });
    const rankedLine& top = lines_.current.front();
    *score_ = top.value;
    working_ = saved_ = top.best;
    rootLine_ = top.lines;
    iterationReport all = base;
    all.elapsed = now_ - start_;
    all.nodes = nodesSoFar(ctx_);
    lines_.shown.clear();
    lines_.shownValues.clear();
    for (const rankedLine& l : lines_.current) {
      lines_.shown.push_back(showFound(root_, all, l));
      lines_.shownValues.push_back(l.value);
    }
    const int count = std::min(shownLines_, static_cast<int>(lines_.shown.size()));
    for (int i = 0; i < count; ++i) report(hooks_, lines_.shown[i], i + 1, count);
    played_ = lines_.shown.front();
    played_.report.lineCount = count;
    havePlayed_ = 1;
  }

  // 4. An iteration inside its window: its line is kept for the team and for
  // the next search's move ordering, and the next iteration goes a ply
  // deeper (or past the team) with a window around this value. Returns 1
  // when the value is a mate and the limits end the search on one.
  int finishIteration() {
    const int kept = *score_;
    if (shared_ && kept != NOVAL && kept != ILLEGALVAL)
      shared_->publish(finishedIteration{depth_, ctx_.selDepth, kept, working_, rootLine_});
    stack_.PVline = rootLine_.order;
    for (int i = 0; i < rootLine_.order.moveCount; ++i) {
      const move& m = rootLine_.order.moves[i];
      stack_.PVlinecompact[i] = compactOf(m);
    }
    ++depth_;
    // What the last depth cost, for the clock's rule on starting another
    // one: a depth's time runs from the end of the one before, its searches
    // again with the full window included.
    lastDepthTime_ = now_ - depthStarted_;
    depthStarted_ = now_;
    if (limits_.aheadOfTeam && shared_) {
      const int ahead = shared_->depthFlag()->load(std::memory_order_relaxed) + 1 + limits_.aheadOfTeam;
      if (ahead > depth_) depth_ = ahead;
    }
    alpha_ = kept - 500;
    beta_ = kept + 500;
    return limits_.endOnProvenMate && (kept >= HASHMATEVAL || kept <= -HASHMATEVAL);
  }

  // The strength the search was given.
  levelStrength playing() const { return {given_.level, given_.levelPart}; }

  // A level spends its nodes by whole iterations; once one has finished,
  // one that runs far beyond the budget is cut. Returns 0 when the budget
  // leaves no room for another iteration.
  int levelBudgetAllowsMore() {
    if (limits_.levelNodes == NO_NODE_LIMIT) return 1;
    if (!levelIterationFits(nodesSoFar(ctx_), limits_.levelNodes)) return 0;
    const std::int64_t cut = limits_.levelNodes * LEVEL_NODE_OVERRUN;
    if (ctx_.nodeLimit == NO_NODE_LIMIT || ctx_.nodeLimit > cut) ctx_.nodeLimit = cut;
    return 1;
  }

  // 5. Below full strength the level picks among the last lines shown, and
  // shows the one it plays last.
  void chooseAtLevel() {
    if (limits_.level >= FULL_STRENGTH || lines_.shown.empty()) return;
    const int chosen =
        levelChoice(playing(), lines_.shownValues.data(), static_cast<int>(lines_.shownValues.size()), &state_->random);
    played_ = lines_.shown[chosen];
    played_.report.elapsed = now_ - start_;
    played_.report.nodes = nodesSoFar(ctx_);
    saved_ = played_.report.best;
    *score_ = lines_.shownValues[chosen];
    played_.report.lineCount = std::min(shownLines_, static_cast<int>(lines_.shown.size()));
    report(hooks_, played_, 1, played_.report.lineCount);
  }

  // 6. Summary, once the helpers have stopped: their nodes count too. The
  // move played comes with a reply for a client that ponders.
  void summarise() {
    if (team_) team_->stop();
    if (!hooks_ || !hooks_->searchDone) return;
    if (havePlayed_) {
      addReply(root_, &played_.line, &played_.report.value);
      settle(&played_);
    }
    const iterationReport playedReport = handOut(played_);
    hooks_->searchDone(searchSummary{depth_, now_ - start_, nodesSoFar(ctx_), havePlayed_ ? &playedReport : nullptr},
                       hooks_->frontEnd);
  }

  // What the call was given.
  searchState* const state_;
  char* const board_;
  const move lastMove_;
  const char engineSide_;
  const searchLimits given_;
  searchLimits limits_;   // as the level has them, once the root's moves are known
  const int shownLines_;  // the lines the client asked to see
  int* const score_;
  positionHistory* const history_;
  const searchHooks* const hooks_;
  moveStack& stack_;
  // The lines shown are checked against the game as it stands, and the move
  // played keeps the line it was last shown with. A helper shows nothing.
  const lineRoot root_;
  const int showing_;

  // The root and the iterations.
  evalData rootData_{};
  move* rootMoves_ = nullptr;
  move working_{};  // the best move of the iteration under way
  move saved_{};    // the move played if the search ended now
  int wantedLines_ = 1;
  int overlooking_ = 0;  // a weak level searches only the root moves it sees
  rootLines lines_;
  std::uint64_t rootKey_ = 0;
  int alpha_ = -INT_MAX, beta_ = INT_MAX, depth_ = 1, lastDepth_ = 1;
  std::int64_t start_ = 0, now_ = 0;
  std::int64_t depthStarted_ = 0, lastDepthTime_ = 0;
  searchContext ctx_;  // made again with the deadline once the search starts
  nodeLines rootLine_;
  searchTeam* team_ = nullptr;
  teamIterations* shared_ = nullptr;
  shownResult played_;
  int havePlayed_ = 0;
};

}  // namespace

move searchPosition(searchState* state, char* board, move lastMove, char engineSide, const searchLimits& given,
                    int* score, positionHistory* history, const searchHooks* hooks) {
  return rootSearch(state, board, lastMove, engineSide, given, score, history, hooks).run();
}

move buildTree(searchState* state, char* board, move lastMove, int maxDepth, char engineSide, int* score,
               positionHistory* history, const searchHooks* hooks, std::int64_t timeBudget) {
  const searchLimits limits{maxDepth, timeBudget, NO_NODE_LIMIT, nullptr, 0};
  return searchPosition(state, board, lastMove, engineSide, limits, score, history, hooks);
}

}  // namespace engine
