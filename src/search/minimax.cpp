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

// What a node is given: the move that leads to it, where it stands in the
// search, its window, and where its lines go.
struct nodeInputs {
  childFacts told;           // what the parent knows of the move
  move lastMove;             // the move that leads here; at the root, the game's last move
  move* moveTop;             // where the node's moves go on the move stack,
  int* sortTop;              // and their ordering values
  int turn;                  // 1 where the engine is to move, -1 where its opponent is
  int ply;                   // 0 at the root
  int depth;                 // the ply of the horizon; the extensions move it
  int alpha, beta;           // the window, engine-relative
  std::uint64_t hashKey;     // the parent's key; the position's own at the root
  positionHistory* history;  // the positions of the game and of the line above
  int extensionBudget;       // plies the extensions may still add below the root
  nodeLines* line;           // the node's lines; the value line comes in empty
};

// SPLIT: the search runs in a team and marks what it searches; without, it
// is the search of a single thread, node for node. `bestMove` is written at
// the root only.
template <bool SPLIT>
void node(searchContext* ctx, nodeInputs in, move* bestMove, int* score);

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
void searchRoot(searchContext* ctx, const nodeInputs& in, move* bestMove, int* score) {
  // 1. Set-up. At depth 1 the clock is not read, so every root move is searched.
  const int depth = in.depth;
  const std::uint64_t key = in.hashKey;
  int alpha = in.alpha;
  const int beta = in.beta;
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
    node<SPLIT>(ctx,
                {{-1, 1, childKey},
                 candidate,
                 top,
                 sortTopChild,
                 -1,
                 1,
                 depth,
                 alpha,
                 beta,
                 key,
                 stackReset(candidate) ? &fresh : in.history,
                 childBudget,
                 &childLine},
                nullptr, &child);
    return child;
  };
  auto adopt = [&](move candidate, int child) {
    return adoptAtRoot(ctx->state, candidate, child, score, &alpha, beta, &bound, bestMove, in.line, &childLine);
  };

  // 2. The table's move first; an answer is never taken at the root.
  probeHash(*ctx->table, depth, alpha, beta, low(key), high(key), ctx->engineSide, nullptr, &hashMove);
  if (hashMove != NOVAL) {
    move candidate{};
    if (!usableTableMove(hashMove, in.lastMove, ctx->board, &candidate, ctx->stack)) {
      notify(ctx, NOTICE_ILLEGAL_TABLE_MOVE, 1);
    } else if (rootMoveAllowed(ctx->rootMoves, ctx->rootMoveCount, candidate)) {
      if (adopt(candidate, searchChild(candidate, in.moveTop, in.sortTop, fetchAhead(*ctx->table, key, candidate)))) {
        return;
      }
    }
    if (depth > 1) now = pollAndReadClock(ctx);
  }

  // 3. The other moves. A root without any pseudo-legal move leaves NOVAL
  // for the driver, which never plays such a result.
  int status = 0;
  move* const moveTop = in.moveTop;
  int* const sortTop = in.sortTop;
  const int n = generate(in.lastMove, moveTop, sortTop, ctx->board, ctx->engineSide, &status, hashMove,
                         makeCompactMoveTarget(0, 0, in.lastMove.toFile, in.lastMove.toRank), 1, ctx->stack);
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
    if (adopt(candidate, child)) return;
    if (depth > 1) now = pollAndReadClock(ctx);
  }
  if constexpr (SPLIT) {
    for (int j = 0; j < putOff.count && now <= ctx->deadline; ++j) {
      const move candidate = putOff.moves[j];
      marks->enter(putOff.keys[j]);
      const int child = searchChild(candidate, moveTop + n, sortTop + n, putOff.keys[j]);
      marks->leave(putOff.keys[j]);
      if (adopt(candidate, child)) return;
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

// The steps of a node below are forced inline, into the one function that
// recurses: left to the optimiser, the calls cost the search 2 % of its speed.

// What a node below the root knows once its move is made and its position
// recorded: its key, whether the side to move stands in check (when asked),
// and what the table said.
struct nodeFacts {
  std::uint64_t key;
  char toMove;        // the side to move here
  int leaf;           // 1 at the horizon: the quiescence search scores the node
  int inCheckFlag;    // 1 when the check extension found the side to move in check
  int toMoveInCheck;  // whether it stands in check: 1, 0, or -1 when nobody asked
  int singleReply;    // the table's word that the position has a single move
  int hashMove;       // the table's move, or NOVAL
};

// 1. At the horizon a check extends the search by a ply; otherwise the node
// is a leaf. Returns whether it extended.
[[gnu::always_inline]] inline int extendAtHorizon(const searchContext* ctx, nodeInputs* in, char toMove) {
  const int extended =
      in->ply == in->depth && in->extensionBudget > 0 && leftInCheck(in->lastMove, toMove, ctx->board, ctx->data);
  if (extended) {
    ++in->depth;
    --in->extensionBudget;
  }
  return extended;
}

// 4. Check extension of an inner node. A node extended at the horizon has
// already used it and generates all its moves.
[[gnu::always_inline]] inline void extendInCheck(const searchContext* ctx, nodeInputs* in, int extendedAtHorizon,
                                                 nodeFacts* facts) {
  facts->inCheckFlag = 0;
  facts->toMoveInCheck = extendedAtHorizon ? 1 : -1;
  if (facts->leaf || extendedAtHorizon || in->extensionBudget <= 0) return;
  facts->inCheckFlag = leftInCheck(in->lastMove, facts->toMove, ctx->board, ctx->data);
  facts->toMoveInCheck = facts->inCheckFlag;
  if (facts->inCheckFlag) {
    ++in->depth;
    --in->extensionBudget;
  }
}

// 5. Table. A leaf takes any answer. An inner node at ply 1, with more than
// five game positions behind, takes only an illegal-position answer, and
// otherwise learns the table's move and whether it was a single reply.
// Returns 1 when the answer is the node's value, in *score.
[[gnu::always_inline]] inline int takeTableAnswer(const searchContext* ctx, const nodeInputs& in, nodeFacts* facts,
                                                  int* score) {
  facts->singleReply = 0;
  facts->hashMove = NOVAL;
  const int leaf = facts->leaf;
  const int answer =
      probeHash(*ctx->table, in.depth - in.ply, in.alpha, in.beta, low(facts->key), high(facts->key), ctx->engineSide,
                leaf ? nullptr : &facts->singleReply, leaf ? nullptr : &facts->hashMove);
  if (answer == NOVAL) return 0;
  if (leaf || in.ply != 1 || answer == ILLEGALVAL || in.history->base <= 7) {
    *score = answer;
    // The line goes on with the move the answer was found with, while the
    // slot still holds it; the driver checks it with the rest.
    if (!leaf && answer != ILLEGALVAL) {
      const int answerMove = tableMove(*ctx->table, facts->key);
      if (answerMove != NOVAL) {
        in.line->value.moves[0] = answerMove;
        in.line->value.moveCount = 1;
      }
    }
    return 1;
  }
  facts->hashMove = NOVAL;
  return 0;
}

// 6. A leaf is scored by the quiescence search, which takes the move back;
// values shrink toward the draw as the fifty-move count grows.
[[gnu::always_inline]] inline void scoreLeaf(searchContext* ctx, const nodeInputs& in, int* score) {
  const int evalHint = NOVAL;
  tacticaleval(ctx->stack, in.lastMove, in.moveTop, in.sortTop, ctx->board, in.turn, in.alpha, in.beta, ctx->engineSide,
               score, &evalHint, ctx->data);
  const int f = in.lastMove.fiftyMoveCount;
  if (*score != ILLEGALVAL && f >= 11) *score = static_cast<int>(*score * ((110.0 - f) / 100.0));
}

// 7 to 11: an inner node below the root searches its moves, the table's
// first, and stores what it found.
template <bool SPLIT>
class innerNode {
 public:
  innerNode(searchContext* ctx, nodeInputs& in, nodeFacts& facts, int* score)
      : ctx_(ctx), in_(in), facts_(facts), score_(score), now_(ctx->clock.read()) {
    // 7. Nothing has narrowed the window yet.
    bound_ = in.turn == 1 ? BOUND_UPPER : BOUND_LOWER;
    *score = NOVAL;
    childLine_.order.moveCount = 0;
    clearStack(&fresh_);
  }

  [[gnu::always_inline]] void search() {
    if (facts_.hashMove != NOVAL && searchTableMove()) return;
    int n = 0;
    if (generateMoves(&n)) return;
    if (searchMoves(n)) return;
    storeResult();
  }

 private:
  // Searches one child and takes its value; 1 on a cut-off, whose result is
  // then stored under `origin`.
  [[gnu::always_inline]] int searchChild(move candidate, move* top, int* sortTop, int origin, childFacts told) {
    nodeInputs& in = in_;
    child_ = NOVAL;
    childLine_.value.moveCount = 0;
    node<SPLIT>(ctx_,
                {told, candidate, top, sortTop, -in.turn, in.ply + 1, in.depth, in.alpha, in.beta, facts_.key,
                 stackReset(candidate) ? &fresh_ : in.history, in.extensionBudget, &childLine_},
                nullptr, &child_);
    if (!isNewBest(in.turn, child_, score_)) return 0;
    best_ = candidate;
    // A cut-off still tells the parent the move that refutes.
    prependLine(&in.line->value, candidate, &childLine_.value);
    if (checkPruning(in.turn, score_, &in.alpha, &in.beta, &bound_)) {
      store(origin, *score_, facts_.singleReply, &best_);
      return 1;
    }
    prependLine(&in.line->order, candidate, &childLine_.order);
    childLine_.order.moveCount = 0;
    return 0;
  }

  [[gnu::always_inline]] void store(int origin, int value, int singleReply, const move* best) {
    recordHash(*ctx_->table, origin, low(facts_.key), high(facts_.key), in_.depth - in_.ply, bound_, ctx_->engineSide,
               value, singleReply, best);
  }

  [[gnu::always_inline]] void extendSingleReply() {
    if (in_.extensionBudget <= 0) return;
    ++in_.depth;
    --in_.extensionBudget;
  }

  // 8. The table's move, before anything is generated. Returns 1 when the
  // node is done.
  [[gnu::always_inline]] int searchTableMove() {
    if (facts_.singleReply) extendSingleReply();
    move candidate{};
    if (usableTableMove(facts_.hashMove, in_.lastMove, ctx_->board, &candidate, ctx_->stack)) {
      hashSearched_ = 1;
      searchedCount_ = 1;
      // The child probes the table first thing: its slot is fetched meanwhile.
      const childFacts told{MOVE_KNOWN_SAFE, 1, fetchAhead(*ctx_->table, facts_.key, candidate)};
      if (searchChild(candidate, in_.moveTop, in_.sortTop, ORIGIN_TABLE_MOVE_CUT, told)) return 1;
    } else {
      notify(ctx_, NOTICE_ILLEGAL_TABLE_MOVE, in_.ply + 1);
    }
    if (facts_.singleReply) {
      if (hashSearched_ && child_ != NOVAL) store(ORIGIN_SINGLE_REPLY, *score_, facts_.singleReply, &best_);
      return 1;
    }
    now_ = pollAndReadClock(ctx_);
    return 0;
  }

  // 9. Generation; a node too close to the top of the move stack stands pat.
  // Returns 1 when the node is done, else the number of moves in *n.
  [[gnu::always_inline]] int generateMoves(int* n) {
    char* const board = ctx_->board;
    const evalData* const data = ctx_->data;
    const move lastMove = in_.lastMove;
    if (!hasMoveStackRoom(ctx_->stack, in_.moveTop)) {
      if (*score_ == NOVAL) *score_ = evaluate(board, ctx_->engineSide, lastMove, in_.turn, ctx_->data);
      return 1;
    }
    int status = 0;
    const int recaptureSquare = makeCompactMoveTarget(0, 0, lastMove.toFile, lastMove.toRank);
    *n = facts_.inCheckFlag
             ? generateCheckEvasions(lastMove, in_.moveTop, in_.sortTop, board, facts_.toMove, &status, facts_.hashMove,
                                     recaptureSquare, data->whiteKingFile, data->whiteKingRank, data->blackKingFile,
                                     data->blackKingRank, in_.turn, ctx_->stack)
             : generate(lastMove, in_.moveTop, in_.sortTop, board, facts_.toMove, &status, facts_.hashMove,
                        recaptureSquare, in_.turn, ctx_->stack);
    if (status == GEN_NO_MOVE) {
      *score_ = determineMateVal(board, lastMove, ctx_->engineSide, in_.turn, in_.ply);
      return 1;
    }
    if (status == GEN_KING_CAPTURE) {
      *score_ = ILLEGALVAL;
      store(ORIGIN_KING_CAPTURE, ILLEGALVAL, 0, nullptr);
      return 1;
    }
    if (hashSearched_ && *n == 0) {
      if (child_ != NOVAL) store(ORIGIN_TABLE_MOVE_ONLY, *score_, 1, &best_);
      return 1;
    }
    if (!hashSearched_ && *n == 1) {
      facts_.singleReply = 1;
      extendSingleReply();
    }
    // Whether the side to move stands in check spares its children the full
    // king-safety test; the check extension may not have asked.
    if (facts_.toMoveInCheck < 0) facts_.toMoveInCheck = leftInCheck(lastMove, facts_.toMove, board, data);
    return 0;
  }

  // 10. Move loop, best ordering value first. Returns 1 on a cut-off.
  // Each child probes the table first thing. The slot of the move after it is
  // fetched while the child is searched, so that it waits in the cache; the
  // child is handed the key worked out for that.
  [[gnu::always_inline]] int searchMoves(int n) {
    move* const moveTop = in_.moveTop;
    int* const sortTop = in_.sortTop;
    moveOrder order = prepareOrdering(sortTop, n);
    move fetched{};
    std::uint64_t fetchedKey = 0;
    // In a team, moves another thread is on come last.
    [[maybe_unused]] std::conditional_t<SPLIT, putOffMoves, noPutOff> putOff;
    [[maybe_unused]] busyMarks* const marks = SPLIT && in_.depth - in_.ply >= SPLIT_MIN_DEPTH ? ctx_->marks : nullptr;
    const int moverSafety = facts_.inCheckFlag ? MOVE_KNOWN_SAFE : facts_.toMoveInCheck;
    for (int i = 0; i < n && now_ <= ctx_->deadline; ++i) {
      int following;
      const move candidate = nextInOrder(moveTop, sortTop, n, &order, &following);
      const std::uint64_t candidateKey =
          i > 0 && sameSquares(candidate, fetched) ? fetchedKey : fetchAhead(*ctx_->table, facts_.key, candidate);
      if (following >= 0) {
        fetched = moveTop[following];
        fetchedKey = fetchAhead(*ctx_->table, facts_.key, fetched);
      }
      const childFacts told{moverSafety, 1, candidateKey};
      if constexpr (SPLIT) {
        if ((i > 0 || hashSearched_) && putOff.take(marks, candidate, candidateKey)) continue;
        if (marks) marks->enter(candidateKey);
        const int cut = searchChild(candidate, moveTop + n, sortTop + n, ORIGIN_MOVE_LOOP_CUT, told);
        if (marks) marks->leave(candidateKey);
        if (cut) return 1;
      } else {
        if (searchChild(candidate, moveTop + n, sortTop + n, ORIGIN_MOVE_LOOP_CUT, told)) return 1;
      }
      if (child_ != ILLEGALVAL) ++searchedCount_;
      now_ = pollAndReadClock(ctx_);
    }
    if constexpr (SPLIT) {
      for (int j = 0; j < putOff.count && now_ <= ctx_->deadline; ++j) {
        marks->enter(putOff.keys[j]);
        const int cut = searchChild(putOff.moves[j], moveTop + n, sortTop + n, ORIGIN_MOVE_LOOP_CUT,
                                    {moverSafety, 1, putOff.keys[j]});
        marks->leave(putOff.keys[j]);
        if (cut) return 1;
        if (child_ != ILLEGALVAL) ++searchedCount_;
        now_ = pollAndReadClock(ctx_);
      }
    }
    return 0;
  }

  // 11. Result: an unfinished node is given up; a node whose every child was
  // illegal is mate or stalemate.
  [[gnu::always_inline]] void storeResult() {
    if (now_ > ctx_->deadline) {
      *score_ = NOVAL;
      return;
    }
    if (*score_ == NOVAL) {
      if (searchedCount_ > 0) notify(ctx_, NOTICE_MATE_DETECTION, in_.ply);
      *score_ = determineMateVal(ctx_->board, in_.lastMove, ctx_->engineSide, in_.turn, in_.ply);
      store(ORIGIN_NO_LEGAL_MOVE, *score_, 0, nullptr);
      return;
    }
    store(ORIGIN_ALL_MOVES, *score_, searchedCount_ == 1 ? 1 : facts_.singleReply, &best_);
  }

  searchContext* const ctx_;
  nodeInputs& in_;  // its depth, budget and window move as the node goes
  nodeFacts& facts_;
  int* const score_;
  std::int64_t now_;
  move best_{};
  int searchedCount_ = 0;
  int hashSearched_ = 0;
  int bound_;
  int child_ = NOVAL;
  nodeLines childLine_;
  positionHistory fresh_;
};

template <bool SPLIT>
void node(searchContext* ctx, nodeInputs in, move* bestMove, int* score) {
  char* const board = ctx->board;
  evalData* const data = ctx->data;
  const char engineSide = ctx->engineSide;

  // Entry: make the move, then throw away a position whose mover left its
  // king attacked. The root position itself is never taken back.
  if (in.ply == 0) {
    if (leftOwnKingAttacked(in.lastMove, -1, sideToPlay(-in.turn, engineSide), board, data)) {
      *score = ILLEGALVAL;
      return;
    }
    searchRoot<SPLIT>(ctx, in, bestMove, score);
    return;
  }
  executeMove(board, in.lastMove, data);
  ++ctx->stack->nodes;
  madeMove made{board, in.lastMove, data, in.history};
  if (leftOwnKingAttacked(in.lastMove, in.told.moverInCheck, sideToPlay(-in.turn, engineSide), board, data)) {
    *score = ILLEGALVAL;
    return;
  }
  if (in.ply > ctx->selDepth) ctx->selDepth = in.ply;
  nodeFacts facts;
  facts.toMove = sideToPlay(in.turn, engineSide);

  // 1. Check at the horizon.
  const int extendedAtHorizon = extendAtHorizon(ctx, &in, facts.toMove);
  facts.leaf = in.ply == in.depth;

  // 2. Fifty-move rule.
  if (in.lastMove.fiftyMoveCount > 99) {
    *score = 0;
    return;
  }

  // 3. Key and repetition.
  facts.key = in.told.keyKnown ? in.told.key : modifyHashKey(in.hashKey, in.lastMove);
  addPosition(in.history, facts.key, 1);
  made.recorded = 1;
  if (isThirdRep(in.history, facts.key)) {
    *score = 0;
    return;
  }

  // 4 to 6: check extension, table, leaf.
  extendInCheck(ctx, &in, extendedAtHorizon, &facts);
  if (takeTableAnswer(ctx, in, &facts, score)) return;
  if (facts.leaf) {
    scoreLeaf(ctx, in, score);
    made.takenBack = 1;
    return;
  }

  // 7 to 11.
  innerNode<SPLIT>(ctx, in, facts, score).search();
}

}  // namespace

int rootMoveAllowed(const int* rootMoves, int rootMoveCount, const move& candidate) {
  if (!rootMoves) return 1;
  const int compact = compactOf(candidate);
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
  const nodeInputs in{NOTHING_KNOWN, lastMove, moveTop, sortTop,         turn, ply, depth, alpha,
                      beta,          hashKey,  history, extensionBudget, line};
  if (ctx->marks) {
    node<true>(ctx, in, bestMove, score);
  } else {
    node<false>(ctx, in, bestMove, score);
  }
}

}  // namespace engine
