// The principal search with its table, repetition, extension and polling rules.
#include "search/minimax.h"

#include <cstdio>
#include <cstdlib>

#include "eval/evaluate.h"
#include "frontend/platform.h"
#include "frontend/poll.h"
#include "hash/transposition.h"
#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "search/quiescence.h"
#include "search/search_clock.h"
#include "state/make_move.h"

namespace engine {

namespace {

unsigned low(std::uint64_t key) { return static_cast<unsigned>(key); }
unsigned high(std::uint64_t key) { return static_cast<unsigned>(key >> 32); }

kingSquares kingsOf(const evalData* data) {
  return {data->whiteKingFile, data->whiteKingRank, data->blackKingFile, data->blackKingRank};
}

// Whether `lastMove` left the side to move in check. Its king was not
// attacked before the move: the parent's entry test threw such positions out.
int leftInCheck(move lastMove, char toMove, const char* board, const evalData* data) {
  return opponentLeftInCheck(lastMove, toMove, board, kingsOf(data));
}

// What a child is told of the mover of its move: whether it stood in check
// (0 no, 1 yes, -1 not known), or MOVE_KNOWN_SAFE when the move has already
// passed the same king-safety test (the table's move through isLegal, and
// every check evasion in its generator). The parent sets it just before the
// call and the child takes it at entry, leaving -1 behind, so a search
// started from outside always finds it unknown.
constexpr int MOVE_KNOWN_SAFE = 2;
int moverInCheckForChild = -1;

// The key of the position after the child's move, when the parent has
// already worked it out to fetch the child's table slot ahead. Told and
// taken the same way as moverInCheckForChild.
int childKeyKnown = 0;
std::uint64_t childKey = 0;

void tellChild(int moverTold, std::uint64_t key) {
  moverInCheckForChild = moverTold;
  childKey = key;
  childKeyKnown = 1;
}

// Starts fetching the slot of the position after `candidate`; returns its key.
std::uint64_t fetchAhead(std::uint64_t key, const move& candidate) {
  const std::uint64_t next = modifyHashKey(key, candidate);
  prefetchSlot(next);
  return next;
}

int sameSquares(const move& a, const move& b) {
  return a.fromFile == b.fromFile && a.fromRank == b.fromRank && a.toFile == b.toFile && a.toRank == b.toRank;
}

// Whether `lastMove` left its mover's king attacked.
int leftOwnKingAttacked(move lastMove, int moverWasInCheck, char mover, const char* board, const evalData* data) {
  if (moverWasInCheck == MOVE_KNOWN_SAFE) return 0;
  return moverLeftInCheck(lastMove, moverWasInCheck, mover, board, kingsOf(data));
}

// A table move is only trusted once its squares are on the board.
int compactOnBoard(int compact) {
  const unsigned packed = static_cast<unsigned>(compact);
  return (packed & 0xF8F8F8F8u) == 0;
}

// The table's move as a record, when its squares are on the board and it is
// legal here; 0 otherwise.
int usableTableMove(int hashMove, move lastMove, char* board, move* candidate) {
  if (!compactOnBoard(hashMove)) return 0;
  *candidate = makeMoveFromCompact(hashMove, lastMove, board);
  return isLegal(*candidate, board, lastMove);
}

searchClock nodeClock{getTime};

// The clock tick of the last look at the input. A look costs a system call,
// far more than a node, so the input is looked at once per tick: a stop
// command still takes effect within about a millisecond.
std::int64_t lastPollTick = -1;

// Reads the input and the clock at a polling point; an interrupt moves the
// clock past the deadline so that every move loop stops.
std::int64_t pollAndReadClock(inputText* pendingInput, int analyzing, std::int64_t deadline) {
  std::int64_t now = nodeClock.read();
  if (now != lastPollTick) {
    lastPollTick = now;
    if (pollForInterrupt(pendingInput, analyzing)) GLOBAL_interrupt = 1;
    // A line that arrives in pieces is waited for: the clock moved meanwhile.
    now = nodeClock.readFresh();
  }
  return GLOBAL_interrupt ? deadline + 1 : now;
}

int adoptAtRoot(move candidate, int value, int* score, int* alpha, int beta, int* bound, move* bestMove,
                searchLine* line, searchLine* childLine) {
  if (value == ILLEGALVAL || value == NOVAL) return 0;
  if (*score == NOVAL || value > *score) {
    *score = value;
    *bestMove = candidate;
    prependLine(line, candidate, childLine);
    childLine->moveCount = 0;
    if (*score > beta) {
      *bound = 2;
      return 1;
    }
    if (*score > *alpha) {
      *alpha = *score;
      *bound = 0;
    }
  } else if (value == *score && (std::rand() & 1)) {
    // Equal root moves are chosen between at random.
    *bestMove = candidate;
    prependLine(line, candidate, childLine);
  }
  return 0;
}

void searchRoot(move lastMove, move* moveTop, int* sortTop, char* board, int depth, int alpha, int beta,
                char engineSide, move* bestMove, int* score, std::int64_t deadline, std::uint64_t key,
                positionHistory* history, evalData* data, searchLine* line, inputText* pendingInput,
                int analyzing) {
  // 1.-2. Set-up. At depth 1 the clock is not read, so every root move is searched.
  int bound = 1;
  std::int64_t now = 0;
  int hashMove = NOVAL;
  searchLine childLine;
  childLine.moveCount = 0;
  positionHistory fresh;
  clearStack(&fresh);
  *score = NOVAL;
  const int childBudget = 2 * depth;
  if (depth > 1) now = nodeClock.readFresh();
  int child = NOVAL;

  auto searchChild = [&](move candidate, move* top, int* sortTopChild) {
    child = NOVAL;
    tellChild(-1, fetchAhead(key, candidate));
    miniMax(candidate, top, sortTopChild, board, -1, 1, depth, alpha, beta, engineSide, nullptr, &child,
            deadline, key, stackReset(candidate) ? &fresh : history, childBudget, data, &childLine,
            pendingInput, analyzing);
  };

  // 3.-4. The table's move first; an answer is never taken at the root.
  probeHash(depth, alpha, beta, low(key), high(key), engineSide, nullptr, &hashMove);
  if (hashMove != NOVAL) {
    move candidate{};
    if (usableTableMove(hashMove, lastMove, board, &candidate)) {
      searchChild(candidate, moveTop, sortTop);
      if (adoptAtRoot(candidate, child, score, &alpha, beta, &bound, bestMove, line, &childLine)) return;
    } else {
      std::printf("tellusererror Illegal Move found in Hash!  Ply: %i\n", 1);
    }
    if (depth > 1) now = pollAndReadClock(pendingInput, analyzing, deadline);
  }

  // 5. The other moves. A root without any pseudo-legal move leaves NOVAL
  // for the driver, which never plays such a result.
  int status = 0;
  const int n = generate(lastMove, moveTop, sortTop, board, engineSide, &status, hashMove,
                         makeCompactMoveTarget(0, 0, lastMove.toFile, lastMove.toRank), 1);
  if (n == 0 && status != GEN_OK) return;

  // 6. Move loop.
  for (int i = 0; i < n && now <= deadline; ++i) {
    const move candidate = selectionSort(moveTop, sortTop, n);
    searchChild(candidate, moveTop + n, sortTop + n);
    if (adoptAtRoot(candidate, child, score, &alpha, beta, &bound, bestMove, line, &childLine)) return;
    if (depth > 1) now = pollAndReadClock(pendingInput, analyzing, deadline);
  }

  // 7. Result: an unfinished iteration is given up; only exact values are stored.
  if (now > deadline) {
    *score = NOVAL;
    return;
  }
  if (bound == 1) return;
  recordHash(1, low(key), high(key), depth, bound, engineSide, *score, 0, bestMove);
}

}  // namespace

void miniMax(move lastMove, move* moveTop, int* sortTop, char* board, int turn, int ply, int depth, int alpha,
             int beta, char engineSide, move* bestMove, int* score, std::int64_t deadline, std::uint64_t hashKey,
             positionHistory* history, int extensionBudget, evalData* data, searchLine* line,
             inputText* pendingInput, int analyzing) {
  // Node entry: make the move, then throw away a position whose mover left
  // its king attacked. The root position itself is never taken back.
  const int moverWasInCheck = ply > 0 ? moverInCheckForChild : -1;
  moverInCheckForChild = -1;
  const int keyWasTold = ply > 0 && childKeyKnown;
  const std::uint64_t toldKey = childKey;
  childKeyKnown = 0;
  if (ply > 0) executeMove(board, lastMove, data);
  if (leftOwnKingAttacked(lastMove, moverWasInCheck, sideToPlay(-turn, engineSide), board, data)) {
    *score = ILLEGALVAL;
    if (ply > 0) undoMove(board, lastMove, data);
    return;
  }
  if (ply == 0) {
    searchRoot(lastMove, moveTop, sortTop, board, depth, alpha, beta, engineSide, bestMove, score, deadline,
               hashKey, history, data, line, pendingInput, analyzing);
    return;
  }
  const char toMove = sideToPlay(turn, engineSide);

  // Leaf: extended when in check, otherwise scored by the quiescence search.
  int extendedAsLeaf = 0;
  if (ply == depth) {
    if (extensionBudget > 0 && leftInCheck(lastMove, toMove, board, data)) {
      ++depth;
      --extensionBudget;
      extendedAsLeaf = 1;
    } else {
      if (lastMove.fiftyMoveCount > 99) {
        *score = 0;
        undoMove(board, lastMove, data);
        return;
      }
      const std::uint64_t key = keyWasTold ? toldKey : modifyHashKey(hashKey, lastMove);
      addPosition(history, key, 1);
      if (isThirdRep(history, key)) {
        *score = 0;
        removePosition(history, 1);
        undoMove(board, lastMove, data);
        return;
      }
      const int answer = probeHash(0, alpha, beta, low(key), high(key), engineSide, nullptr, nullptr);
      if (answer != NOVAL) {
        *score = answer;
        removePosition(history, 1);
        undoMove(board, lastMove, data);
        return;
      }
      const int evalHint = NOVAL;
      tacticaleval(lastMove, moveTop, sortTop, board, turn, alpha, beta, engineSide, score, &evalHint, data);
      // Values shrink toward the draw as the fifty-move count grows.
      const int f = lastMove.fiftyMoveCount;
      if (*score != ILLEGALVAL && f >= 11) *score = static_cast<int>(*score * ((110.0 - f) / 100.0));
      removePosition(history, 1);
      return;
    }
  }

  // Interior node. 1. Set-up.
  move best{};
  std::int64_t now = nodeClock.read();
  int searchedCount = 0;
  int inCheckFlag = 0;
  int hashSearched = 0;
  int singleReply = 0;
  int hashMove = NOVAL;
  searchLine childLine;
  childLine.moveCount = 0;
  positionHistory fresh;
  clearStack(&fresh);
  int child = NOVAL;

  // 2. Fifty-move rule.
  if (lastMove.fiftyMoveCount > 99) {
    *score = 0;
    undoMove(board, lastMove, data);
    return;
  }
  // 3. Key and repetition.
  const std::uint64_t key = keyWasTold ? toldKey : modifyHashKey(hashKey, lastMove);
  addPosition(history, key, 1);
  auto leave = [&] {
    removePosition(history, 1);
    undoMove(board, lastMove, data);
  };
  if (isThirdRep(history, key)) {
    *score = 0;
    leave();
    return;
  }
  // 4. Nothing has narrowed the window yet.
  int bound = turn == 1 ? 1 : 2;
  *score = NOVAL;
  // 5. Check extension.
  int toMoveInCheck = extendedAsLeaf ? 1 : -1;
  if (!extendedAsLeaf && extensionBudget > 0) {
    inCheckFlag = leftInCheck(lastMove, toMove, board, data);
    toMoveInCheck = inCheckFlag;
    if (inCheckFlag) {
      ++depth;
      --extensionBudget;
    }
  }
  // 6. Table. At ply 1, with more than five game positions behind, only an
  // illegal-position answer is taken.
  const int answer =
      probeHash(depth - ply, alpha, beta, low(key), high(key), engineSide, &singleReply, &hashMove);
  if (answer != NOVAL) {
    if (ply == 1 && answer != ILLEGALVAL && history->base > 7) {
      hashMove = NOVAL;
    } else {
      *score = answer;
      leave();
      return;
    }
  }

  // Searches one child and adopts its value; 1 when the node was cut off
  // (the result is then stored under `origin` and the node has been left).
  auto searchAndAdopt = [&](move candidate, move* top, int* sortTopChild, int origin, int moverTold,
                            std::uint64_t candidateKey) {
    child = NOVAL;
    tellChild(moverTold, candidateKey);
    miniMax(candidate, top, sortTopChild, board, -turn, ply + 1, depth, alpha, beta, engineSide, nullptr, &child,
            deadline, key, stackReset(candidate) ? &fresh : history, extensionBudget, data, &childLine,
            pendingInput, analyzing);
    if (!isNewBest(turn, child, score)) return 0;
    best = candidate;
    if (checkPruning(turn, score, &alpha, &beta, &bound)) {
      recordHash(origin, low(key), high(key), depth - ply, bound, engineSide, *score, singleReply, &best);
      leave();
      return 1;
    }
    prependLine(line, candidate, &childLine);
    childLine.moveCount = 0;
    return 0;
  };

  // 7. The table's move, before anything is generated.
  if (hashMove != NOVAL) {
    if (singleReply && extensionBudget > 0) {
      ++depth;
      --extensionBudget;
    }
    move candidate{};
    if (usableTableMove(hashMove, lastMove, board, &candidate)) {
      hashSearched = 1;
      searchedCount = 1;
      // The child probes the table first thing: its slot is fetched meanwhile.
      if (searchAndAdopt(candidate, moveTop, sortTop, 3, MOVE_KNOWN_SAFE, fetchAhead(key, candidate))) return;
    } else {
      std::printf("Illegal Move found in Hash!  Ply: %i\n", ply + 1);
    }
    if (singleReply) {
      if (hashSearched && child != NOVAL) {
        recordHash(8, low(key), high(key), depth - ply, bound, engineSide, *score, singleReply, &best);
      }
      leave();
      return;
    }
    now = pollAndReadClock(pendingInput, analyzing, deadline);
  }

  // 8. Generation; a node too close to the top of the move stack stands pat.
  if (!hasMoveStackRoom(moveTop)) {
    if (*score == NOVAL) *score = evaluate(board, engineSide, lastMove, turn, data);
    leave();
    return;
  }
  int status = 0;
  const int recaptureSquare = makeCompactMoveTarget(0, 0, lastMove.toFile, lastMove.toRank);
  const int n = inCheckFlag ? generateCheckEvasions(lastMove, moveTop, sortTop, board, toMove, &status, hashMove,
                                                    recaptureSquare, data->whiteKingFile, data->whiteKingRank,
                                                    data->blackKingFile, data->blackKingRank, turn)
                            : generate(lastMove, moveTop, sortTop, board, toMove, &status, hashMove,
                                       recaptureSquare, turn);
  if (status == GEN_NO_MOVE) {
    *score = determineMateVal(board, lastMove, engineSide, turn, ply);
    leave();
    return;
  }
  if (status == GEN_KING_CAPTURE) {
    *score = ILLEGALVAL;
    leave();
    recordHash(4, low(key), high(key), depth - ply, bound, engineSide, ILLEGALVAL, 0, nullptr);
    return;
  }
  if (hashSearched && n == 0) {
    if (child != NOVAL) recordHash(9, low(key), high(key), depth - ply, bound, engineSide, *score, 1, &best);
    leave();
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

  // 9. Move loop, best ordering value first.
  // Each child probes the table first thing. The slot of the move after it is
  // fetched while the child is searched, so that it waits in the cache; the
  // child is handed the key worked out for that.
  moveOrder order = prepareOrdering(sortTop, n);
  move fetched{};
  std::uint64_t fetchedKey = 0;
  for (int i = 0; i < n && now <= deadline; ++i) {
    int following;
    const move candidate = nextInOrder(moveTop, sortTop, n, &order, &following);
    const std::uint64_t candidateKey =
        i > 0 && sameSquares(candidate, fetched) ? fetchedKey : fetchAhead(key, candidate);
    if (following >= 0) {
      fetched = moveTop[following];
      fetchedKey = fetchAhead(key, fetched);
    }
    if (searchAndAdopt(candidate, moveTop + n, sortTop + n, 5, inCheckFlag ? MOVE_KNOWN_SAFE : toMoveInCheck,
                       candidateKey)) {
      return;
    }
    if (child != ILLEGALVAL) ++searchedCount;
    now = pollAndReadClock(pendingInput, analyzing, deadline);
  }

  // 10. Result.
  if (now > deadline) {
    *score = NOVAL;
    leave();
    return;
  }
  if (*score == NOVAL) {
    // Every child was illegal: mate or stalemate.
    if (searchedCount > 0) std::printf("tellusererror Check minimax mate detection\n");
    *score = determineMateVal(board, lastMove, engineSide, turn, ply);
    recordHash(6, low(key), high(key), depth - ply, bound, engineSide, *score, 0, nullptr);
    leave();
    return;
  }
  recordHash(7, low(key), high(key), depth - ply, bound, engineSide, *score, searchedCount == 1 ? 1 : singleReply,
             &best);
  leave();
}

}  // namespace engine
