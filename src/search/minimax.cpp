// The principal search with its table, repetition, extension and polling rules.
#include "search/minimax.h"

#include <cstdlib>
#include <type_traits>

#include "eval/evaluate.h"
#include "hash/history.h"
#include "hash/transposition.h"
#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "search/busy_marks.h"
#include "search/node_rules.h"
#include "search/quiescence.h"
#include "search/threads.h"
#include "state/make_move.h"
#include "state/material.h"

namespace engine {

namespace {

// What a parent tells its child about the child's move before the call.
// moverInCheck: whether the mover stood in check (0 no, 1 yes, -1 not
// known), or MOVE_KNOWN_SAFE when the move has already passed the same
// king-safety test (the table's move through isLegal, every check evasion in
// its generator). key: the key of the position after the move, when the
// parent has worked it out to fetch the child's table slot ahead.
constexpr int MOVE_KNOWN_SAFE = 2;
struct childFacts {
  int moverInCheck;
  int keyKnown;
  std::uint64_t key;
};
constexpr childFacts NOTHING_KNOWN{-1, 0, 0};

// Where in the search a table slot was written; nothing reads it back.
constexpr int ORIGIN_ROOT = 1;
constexpr int ORIGIN_TABLE_MOVE_CUT = 3;
constexpr int ORIGIN_KING_CAPTURE = 4;
constexpr int ORIGIN_MOVE_LOOP_CUT = 5;
constexpr int ORIGIN_NO_LEGAL_MOVE = 6;
constexpr int ORIGIN_ALL_MOVES = 7;
constexpr int ORIGIN_SINGLE_REPLY = 8;
constexpr int ORIGIN_TABLE_MOVE_ONLY = 9;

unsigned low(std::uint64_t key) { return static_cast<unsigned>(key); }
unsigned high(std::uint64_t key) { return static_cast<unsigned>(key >> 32); }

// Whether `lastMove` left the side to move in check. Its king was not
// attacked before the move: the parent's entry test threw such positions out.
int leftInCheck(move lastMove, char toMove, const char* board, const evalData* data) {
  return opponentLeftInCheck(lastMove, toMove, board, kingsOf(data));
}

// Starts fetching the slot of the position after `candidate`; returns its key.
std::uint64_t fetchAhead(const transpositionTable& table, std::uint64_t key, const move& candidate) {
  const std::uint64_t next = modifyHashKey(key, candidate);
  prefetchSlot(table, next);
  return next;
}

// Whether `lastMove` left its mover's king attacked.
int leftOwnKingAttacked(move lastMove, int moverWasInCheck, char mover, const char* board, const evalData* data) {
  if (moverWasInCheck == MOVE_KNOWN_SAFE) return 0;
  return moverLeftInCheck(lastMove, moverWasInCheck, mover, board, kingsOf(data));
}

// The table's move as a record, when its squares are on the board and it is
// legal here; 0 otherwise.
int usableTableMove(int hashMove, move lastMove, char* board, move* candidate, moveStack* stack) {
  if (!compactOnBoard(hashMove)) return 0;
  *candidate = makeMoveFromCompact(hashMove, lastMove, board);
  return isLegal(*candidate, board, lastMove, &stack->nodes);
}

void notify(const searchContext* ctx, int kind, int ply) {
  if (ctx->hooks && ctx->hooks->notice) ctx->hooks->notice(searchNotice{kind, ply}, ctx->hooks->frontEnd);
}

// Reads the clock at a polling point, and once per clock tick asks the front
// end whether input ends the search (a look at the input costs a system call,
// far more than a node; a stop still takes effect within about a
// millisecond). An interrupt, or the node limit reached, moves the reading
// past the deadline so that every move loop stops.
std::int64_t pollAndReadClock(searchContext* ctx) {
  std::int64_t now = ctx->clock.read();
  if (ctx->nodeLimit != NO_NODE_LIMIT && nodesSoFar(*ctx) >= ctx->nodeLimit) ctx->state->interrupt = 1;
  // A helper stops with the search it helps, and tells it its nodes.
  const std::atomic<int>* stopAll = ctx->state->stopAll;
  if (stopAll && stopAll->load(std::memory_order_relaxed)) ctx->state->interrupt = 1;
  // Another search of the team finished this iteration first.
  if (ctx->teamDepth && ctx->teamDepth->load(std::memory_order_relaxed) >= ctx->iterationDepth) ctx->overtaken = 1;
  if (now != ctx->lastPollTick) {
    ctx->lastPollTick = now;
    if (stopAll) ctx->state->toldNodes.store(ctx->stack->nodes, std::memory_order_relaxed);
    const searchHooks* hooks = ctx->hooks;
    if (hooks && hooks->stopRequested && hooks->stopRequested(hooks->frontEnd, &ctx->deadline)) {
      ctx->state->interrupt = 1;
      ctx->stoppedByInput = 1;
    }
    // A line that arrives in pieces is waited for: the clock moved meanwhile.
    now = ctx->clock.readFresh();
  }
  return ctx->state->interrupt || ctx->overtaken ? ctx->deadline + 1 : now;
}

// Below the root a node makes its move on entry and records its position
// once the key is known; this takes both back on every way out.
struct madeMove {
  char* board;
  const move& lastMove;
  evalData* data;
  positionHistory* history;
  int recorded = 0;   // the position is in the history
  int takenBack = 0;  // the quiescence search has already taken the move back
  ~madeMove() {
    if (recorded) removePosition(history, 1);
    if (!takenBack) undoMove(board, lastMove, data);
  }
};

// A team's threads spread over the tree by the marks of busy_marks.h: at a
// node with at least this much depth left, a move whose position another
// thread is searching is put off until the node's other moves are done. The
// first move a node searches is never put off: it is the likeliest to cut
// off, and its value narrows the window for the rest.
constexpr int SPLIT_MIN_DEPTH = 3;
constexpr int MAX_PUT_OFF = 16;

// The moves a node has put off, with the keys of the positions they lead to.
struct putOffMoves {
  int count = 0;
  move moves[MAX_PUT_OFF];
  std::uint64_t keys[MAX_PUT_OFF];
  int take(busyMarks* marks, const move& candidate, std::uint64_t key) {
    if (!marks || count == MAX_PUT_OFF || !marks->busy(key)) return 0;
    moves[count] = candidate;
    keys[count++] = key;
    return 1;
  }
};
// A thread alone puts nothing off, and keeps no room for it.
struct noPutOff {};

// SPLIT: the search runs in a team and marks what it searches; without, it
// is the search of a single thread, node for node.
template <bool SPLIT>
void node(searchContext* ctx, childFacts told, move lastMove, move* moveTop, int* sortTop, int turn, int ply, int depth,
          int alpha, int beta, move* bestMove, int* score, std::uint64_t hashKey, positionHistory* history,
          int extensionBudget, nodeLines* line);

// Takes a root child's value; 1 on a cut-off.
int adoptAtRoot(searchState* state, move candidate, int value, int* score, int* alpha, int beta, int* bound,
                move* bestMove, nodeLines* line, nodeLines* childLine) {
  if (value == ILLEGALVAL || value == NOVAL) return 0;
  if (*score == NOVAL || value > *score) {
    *score = value;
    *bestMove = candidate;
    prependLine(&line->order, candidate, &childLine->order);
    prependLine(&line->value, candidate, &childLine->value);
    childLine->order.moveCount = 0;
    if (*score > beta) {
      *bound = BOUND_LOWER;
      return 1;
    }
    if (*score > *alpha) {
      *alpha = *score;
      *bound = BOUND_EXACT;
    }
  } else if (value == *score && (state->random.next() & 1)) {
    // Equal root moves are chosen between at random.
    *bestMove = candidate;
    prependLine(&line->order, candidate, &childLine->order);
    prependLine(&line->value, candidate, &childLine->value);
  }
  return 0;
}

template <bool SPLIT>
void searchRoot(searchContext* ctx, move lastMove, move* moveTop, int* sortTop, int depth, int alpha, int beta,
                move* bestMove, int* score, std::uint64_t key, positionHistory* history, nodeLines* line) {
  // 1. Set-up. At depth 1 the clock is not read, so every root move is searched.
  int bound = BOUND_UPPER;
  std::int64_t now = 0;
  int hashMove = NOVAL;
  nodeLines childLine;
  childLine.order.moveCount = 0;
  positionHistory fresh;
  clearStack(&fresh);
  *score = NOVAL;
  const int childBudget = 2 * depth;
  if (depth > 1) now = ctx->clock.readFresh();

  auto searchChild = [&](move candidate, move* top, int* sortTopChild, std::uint64_t childKey) {
    int child = NOVAL;
    childLine.value.moveCount = 0;
    node<SPLIT>(ctx, {-1, 1, childKey}, candidate, top, sortTopChild, -1, 1, depth, alpha, beta, nullptr, &child, key,
                stackReset(candidate) ? &fresh : history, childBudget, &childLine);
    return child;
  };

  // 2. The table's move first; an answer is never taken at the root.
  probeHash(*ctx->table, depth, alpha, beta, low(key), high(key), ctx->engineSide, nullptr, &hashMove);
  if (hashMove != NOVAL) {
    move candidate{};
    if (!usableTableMove(hashMove, lastMove, ctx->board, &candidate, ctx->stack)) {
      notify(ctx, NOTICE_ILLEGAL_TABLE_MOVE, 1);
    } else if (rootMoveAllowed(ctx->rootMoves, ctx->rootMoveCount, candidate)) {
      const int child = searchChild(candidate, moveTop, sortTop, fetchAhead(*ctx->table, key, candidate));
      if (adoptAtRoot(ctx->state, candidate, child, score, &alpha, beta, &bound, bestMove, line, &childLine)) return;
    }
    if (depth > 1) now = pollAndReadClock(ctx);
  }

  // 3. The other moves. A root without any pseudo-legal move leaves NOVAL
  // for the driver, which never plays such a result.
  int status = 0;
  const int n = generate(lastMove, moveTop, sortTop, ctx->board, ctx->engineSide, &status, hashMove,
                         makeCompactMoveTarget(0, 0, lastMove.toFile, lastMove.toRank), 1, ctx->stack);
  if (n == 0 && status != GEN_OK) return;

  // 4. Move loop. In a team, moves another thread is on come last.
  [[maybe_unused]] std::conditional_t<SPLIT, putOffMoves, noPutOff> putOff;
  [[maybe_unused]] busyMarks* const marks = SPLIT && depth >= SPLIT_MIN_DEPTH ? ctx->marks : nullptr;
  [[maybe_unused]] int started = hashMove != NOVAL;
  for (int i = 0; i < n && now <= ctx->deadline; ++i) {
    const move candidate = selectionSort(moveTop, sortTop, n);
    if (!rootMoveAllowed(ctx->rootMoves, ctx->rootMoveCount, candidate)) continue;
    const std::uint64_t childKey = fetchAhead(*ctx->table, key, candidate);
    int child;
    if constexpr (SPLIT) {
      if (started && putOff.take(marks, candidate, childKey)) continue;
      started = 1;
      if (marks) marks->enter(childKey);
      child = searchChild(candidate, moveTop + n, sortTop + n, childKey);
      if (marks) marks->leave(childKey);
    } else {
      child = searchChild(candidate, moveTop + n, sortTop + n, childKey);
    }
    if (adoptAtRoot(ctx->state, candidate, child, score, &alpha, beta, &bound, bestMove, line, &childLine)) return;
    if (depth > 1) now = pollAndReadClock(ctx);
  }
  if constexpr (SPLIT) {
    for (int j = 0; j < putOff.count && now <= ctx->deadline; ++j) {
      const move candidate = putOff.moves[j];
      marks->enter(putOff.keys[j]);
      const int child = searchChild(candidate, moveTop + n, sortTop + n, putOff.keys[j]);
      marks->leave(putOff.keys[j]);
      if (adoptAtRoot(ctx->state, candidate, child, score, &alpha, beta, &bound, bestMove, line, &childLine)) return;
      now = pollAndReadClock(ctx);
    }
  }

  // 5. Result: an unfinished iteration is given up; only exact values of a
  // search over every root move are stored.
  if (now > ctx->deadline) {
    *score = NOVAL;
    return;
  }
  if (bound == BOUND_UPPER || ctx->rootMoves) return;
  recordHash(*ctx->table, ORIGIN_ROOT, low(key), high(key), depth, bound, ctx->engineSide, *score, 0, bestMove);
}

template <bool SPLIT>
void node(searchContext* ctx, childFacts told, move lastMove, move* moveTop, int* sortTop, int turn, int ply, int depth,
          int alpha, int beta, move* bestMove, int* score, std::uint64_t hashKey, positionHistory* history,
          int extensionBudget, nodeLines* line) {
  char* const board = ctx->board;
  evalData* const data = ctx->data;
  const char engineSide = ctx->engineSide;

  // Entry: make the move, then throw away a position whose mover left its
  // king attacked. The root position itself is never taken back.
  if (ply == 0) {
    if (leftOwnKingAttacked(lastMove, -1, sideToPlay(-turn, engineSide), board, data)) {
      *score = ILLEGALVAL;
      return;
    }
    searchRoot<SPLIT>(ctx, lastMove, moveTop, sortTop, depth, alpha, beta, bestMove, score, hashKey, history, line);
    return;
  }
  executeMove(board, lastMove, data);
  ++ctx->stack->nodes;
  madeMove made{board, lastMove, data, history};
  if (leftOwnKingAttacked(lastMove, told.moverInCheck, sideToPlay(-turn, engineSide), board, data)) {
    *score = ILLEGALVAL;
    return;
  }
  if (ply > ctx->selDepth) ctx->selDepth = ply;
  const char toMove = sideToPlay(turn, engineSide);

  // 1. At the horizon a check extends the search by a ply; otherwise the
  // node is a leaf.
  const int extendedAtHorizon = ply == depth && extensionBudget > 0 && leftInCheck(lastMove, toMove, board, data);
  if (extendedAtHorizon) {
    ++depth;
    --extensionBudget;
  }
  const int leaf = ply == depth;

  // 2. Fifty-move rule.
  if (lastMove.fiftyMoveCount > 99) {
    *score = 0;
    return;
  }

  // 3. Key and repetition.
  const std::uint64_t key = told.keyKnown ? told.key : modifyHashKey(hashKey, lastMove);
  addPosition(history, key, 1);
  made.recorded = 1;
  if (isThirdRep(history, key)) {
    *score = 0;
    return;
  }

  // 4. Check extension of an inner node. A node extended at the horizon has
  // already used it and generates all its moves.
  int inCheckFlag = 0;
  int toMoveInCheck = extendedAtHorizon ? 1 : -1;
  if (!leaf && !extendedAtHorizon && extensionBudget > 0) {
    inCheckFlag = leftInCheck(lastMove, toMove, board, data);
    toMoveInCheck = inCheckFlag;
    if (inCheckFlag) {
      ++depth;
      --extensionBudget;
    }
  }

  // 5. Table. A leaf takes any answer. An inner node at ply 1, with more than
  // five game positions behind, takes only an illegal-position answer, and
  // otherwise learns the table's move and whether it was a single reply.
  int singleReply = 0;
  int hashMove = NOVAL;
  const int answer = probeHash(*ctx->table, depth - ply, alpha, beta, low(key), high(key), engineSide,
                               leaf ? nullptr : &singleReply, leaf ? nullptr : &hashMove);
  if (answer != NOVAL) {
    if (leaf || ply != 1 || answer == ILLEGALVAL || history->base <= 7) {
      *score = answer;
      // The line goes on with the move the answer was found with, while the
      // slot still holds it; the driver checks it with the rest.
      if (!leaf && answer != ILLEGALVAL) {
        const int answerMove = tableMove(*ctx->table, key);
        if (answerMove != NOVAL) {
          line->value.moves[0] = answerMove;
          line->value.moveCount = 1;
        }
      }
      return;
    }
    hashMove = NOVAL;
  }

  // 6. A leaf is scored by the quiescence search, which takes the move back;
  // values shrink toward the draw as the fifty-move count grows.
  if (leaf) {
    const int evalHint = NOVAL;
    tacticaleval(ctx->stack, lastMove, moveTop, sortTop, board, turn, alpha, beta, engineSide, score, &evalHint, data);
    made.takenBack = 1;
    const int f = lastMove.fiftyMoveCount;
    if (*score != ILLEGALVAL && f >= 11) *score = static_cast<int>(*score * ((110.0 - f) / 100.0));
    return;
  }

  // 7. Inner node. Nothing has narrowed the window yet.
  move best{};
  std::int64_t now = ctx->clock.read();
  int searchedCount = 0;
  int hashSearched = 0;
  int bound = turn == 1 ? BOUND_UPPER : BOUND_LOWER;
  *score = NOVAL;
  nodeLines childLine;
  childLine.order.moveCount = 0;
  positionHistory fresh;
  clearStack(&fresh);
  int child = NOVAL;

  // Searches one child and takes its value; 1 on a cut-off, whose result is
  // then stored under `origin`.
  auto searchChild = [&](move candidate, move* top, int* sortTopChild, int origin, childFacts facts) {
    child = NOVAL;
    childLine.value.moveCount = 0;
    node<SPLIT>(ctx, facts, candidate, top, sortTopChild, -turn, ply + 1, depth, alpha, beta, nullptr, &child, key,
                stackReset(candidate) ? &fresh : history, extensionBudget, &childLine);
    if (!isNewBest(turn, child, score)) return 0;
    best = candidate;
    // A cut-off still tells the parent the move that refutes.
    prependLine(&line->value, candidate, &childLine.value);
    if (checkPruning(turn, score, &alpha, &beta, &bound)) {
      recordHash(*ctx->table, origin, low(key), high(key), depth - ply, bound, engineSide, *score, singleReply, &best);
      return 1;
    }
    prependLine(&line->order, candidate, &childLine.order);
    childLine.order.moveCount = 0;
    return 0;
  };

  // 8. The table's move, before anything is generated.
  if (hashMove != NOVAL) {
    if (singleReply && extensionBudget > 0) {
      ++depth;
      --extensionBudget;
    }
    move candidate{};
    if (usableTableMove(hashMove, lastMove, board, &candidate, ctx->stack)) {
      hashSearched = 1;
      searchedCount = 1;
      // The child probes the table first thing: its slot is fetched meanwhile.
      const childFacts facts{MOVE_KNOWN_SAFE, 1, fetchAhead(*ctx->table, key, candidate)};
      if (searchChild(candidate, moveTop, sortTop, ORIGIN_TABLE_MOVE_CUT, facts)) return;
    } else {
      notify(ctx, NOTICE_ILLEGAL_TABLE_MOVE, ply + 1);
    }
    if (singleReply) {
      if (hashSearched && child != NOVAL) {
        recordHash(*ctx->table, ORIGIN_SINGLE_REPLY, low(key), high(key), depth - ply, bound, engineSide, *score,
                   singleReply, &best);
      }
      return;
    }
    now = pollAndReadClock(ctx);
  }

  // 9. Generation; a node too close to the top of the move stack stands pat.
  if (!hasMoveStackRoom(ctx->stack, moveTop)) {
    if (*score == NOVAL) *score = evaluate(board, engineSide, lastMove, turn, data);
    return;
  }
  int status = 0;
  const int recaptureSquare = makeCompactMoveTarget(0, 0, lastMove.toFile, lastMove.toRank);
  const int n = inCheckFlag ? generateCheckEvasions(lastMove, moveTop, sortTop, board, toMove, &status, hashMove,
                                                    recaptureSquare, data->whiteKingFile, data->whiteKingRank,
                                                    data->blackKingFile, data->blackKingRank, turn, ctx->stack)
                            : generate(lastMove, moveTop, sortTop, board, toMove, &status, hashMove, recaptureSquare,
                                       turn, ctx->stack);
  if (status == GEN_NO_MOVE) {
    *score = determineMateVal(board, lastMove, engineSide, turn, ply);
    return;
  }
  if (status == GEN_KING_CAPTURE) {
    *score = ILLEGALVAL;
    recordHash(*ctx->table, ORIGIN_KING_CAPTURE, low(key), high(key), depth - ply, bound, engineSide, ILLEGALVAL, 0,
               nullptr);
    return;
  }
  if (hashSearched && n == 0) {
    if (child != NOVAL) {
      recordHash(*ctx->table, ORIGIN_TABLE_MOVE_ONLY, low(key), high(key), depth - ply, bound, engineSide, *score, 1,
                 &best);
    }
    return;
  }
  if (!hashSearched && n == 1) {
    singleReply = 1;
    if (extensionBudget > 0) {
      ++depth;
      --extensionBudget;
    }
  }

  // Whether the side to move stands in check spares its children the full
  // king-safety test; the check extension may not have asked.
  if (toMoveInCheck < 0) toMoveInCheck = leftInCheck(lastMove, toMove, board, data);

  // 10. Move loop, best ordering value first.
  // Each child probes the table first thing. The slot of the move after it is
  // fetched while the child is searched, so that it waits in the cache; the
  // child is handed the key worked out for that.
  moveOrder order = prepareOrdering(sortTop, n);
  move fetched{};
  std::uint64_t fetchedKey = 0;
  // In a team, moves another thread is on come last.
  [[maybe_unused]] std::conditional_t<SPLIT, putOffMoves, noPutOff> putOff;
  [[maybe_unused]] busyMarks* const marks = SPLIT && depth - ply >= SPLIT_MIN_DEPTH ? ctx->marks : nullptr;
  const int moverSafety = inCheckFlag ? MOVE_KNOWN_SAFE : toMoveInCheck;
  for (int i = 0; i < n && now <= ctx->deadline; ++i) {
    int following;
    const move candidate = nextInOrder(moveTop, sortTop, n, &order, &following);
    const std::uint64_t candidateKey =
        i > 0 && sameSquares(candidate, fetched) ? fetchedKey : fetchAhead(*ctx->table, key, candidate);
    if (following >= 0) {
      fetched = moveTop[following];
      fetchedKey = fetchAhead(*ctx->table, key, fetched);
    }
    const childFacts facts{moverSafety, 1, candidateKey};
    if constexpr (SPLIT) {
      if ((i > 0 || hashSearched) && putOff.take(marks, candidate, candidateKey)) continue;
      if (marks) marks->enter(candidateKey);
      const int cut = searchChild(candidate, moveTop + n, sortTop + n, ORIGIN_MOVE_LOOP_CUT, facts);
      if (marks) marks->leave(candidateKey);
      if (cut) return;
    } else {
      if (searchChild(candidate, moveTop + n, sortTop + n, ORIGIN_MOVE_LOOP_CUT, facts)) return;
    }
    if (child != ILLEGALVAL) ++searchedCount;
    now = pollAndReadClock(ctx);
  }
  if constexpr (SPLIT) {
    for (int j = 0; j < putOff.count && now <= ctx->deadline; ++j) {
      marks->enter(putOff.keys[j]);
      const int cut = searchChild(putOff.moves[j], moveTop + n, sortTop + n, ORIGIN_MOVE_LOOP_CUT,
                                  {moverSafety, 1, putOff.keys[j]});
      marks->leave(putOff.keys[j]);
      if (cut) return;
      if (child != ILLEGALVAL) ++searchedCount;
      now = pollAndReadClock(ctx);
    }
  }

  // 11. Result.
  if (now > ctx->deadline) {
    *score = NOVAL;
    return;
  }
  if (*score == NOVAL) {
    // Every child was illegal: mate or stalemate.
    if (searchedCount > 0) notify(ctx, NOTICE_MATE_DETECTION, ply);
    *score = determineMateVal(board, lastMove, engineSide, turn, ply);
    recordHash(*ctx->table, ORIGIN_NO_LEGAL_MOVE, low(key), high(key), depth - ply, bound, engineSide, *score, 0,
               nullptr);
    return;
  }
  recordHash(*ctx->table, ORIGIN_ALL_MOVES, low(key), high(key), depth - ply, bound, engineSide, *score,
             searchedCount == 1 ? 1 : singleReply, &best);
}

}  // namespace

int rootMoveAllowed(const int* rootMoves, int rootMoveCount, const move& candidate) {
  if (!rootMoves) return 1;
  const int compact = makeCompactMove(candidate.fromFile, candidate.fromRank, candidate.toFile, candidate.toRank);
  for (int i = 0; i < rootMoveCount; ++i) {
    if (rootMoves[i] == compact) return 1;
  }
  return 0;
}

searchContext makeSearchContext(searchState* state, char* board, char engineSide, evalData* data, std::int64_t deadline,
                                const searchHooks* hooks) {
  return {
      state, &state->stack,        state->table, board,  engineSide, data, deadline, NO_NODE_LIMIT, hooks, nullptr, 0,
      0,     searchClock{getTime}, -1,           nullptr};
}

std::int64_t nodesSoFar(const searchContext& ctx) { return ctx.stack->nodes + (ctx.team ? ctx.team->nodes() : 0); }

void miniMax(searchContext* ctx, move lastMove, move* moveTop, int* sortTop, int turn, int ply, int depth, int alpha,
             int beta, move* bestMove, int* score, std::uint64_t hashKey, positionHistory* history, int extensionBudget,
             nodeLines* line) {
  if (ctx->marks) {
    node<true>(ctx, NOTHING_KNOWN, lastMove, moveTop, sortTop, turn, ply, depth, alpha, beta, bestMove, score, hashKey,
               history, extensionBudget, line);
  } else {
    node<false>(ctx, NOTHING_KNOWN, lastMove, moveTop, sortTop, turn, ply, depth, alpha, beta, bestMove, score, hashKey,
                history, extensionBudget, line);
  }
}

}  // namespace engine
