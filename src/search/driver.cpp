// Iterative deepening around miniMax.
#include "search/driver.h"

#include <cinttypes>
#include <climits>
#include <cstdio>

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

namespace {

void printThinking(int depth, int value, std::int64_t elapsed, int outsideWindow, const move& best,
                   const searchLine& line) {
  std::printf("%i %i %i %" PRId64 " %s", depth, value / 10, static_cast<int>(elapsed / 10), GLOBAL_nodes,
              outsideWindow ? "(r) " : "- ");
  printMove(best.fromFile, best.fromRank, best.toFile, best.toRank);
  for (int i = 1; i < line.moveCount; ++i) {
    const move& m = line.moves[i];
    std::printf(" ");
    printMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
  }
  std::printf("\n");
}

}  // namespace

move buildTree(char* board, move lastMove, int maxDepth, char engineSide, int* score, positionHistory* history,
               inputText* pendingInput, int analyzing) {
  *score = NOVAL;
  // 0. A root whose side not to move is in check is refused; a root without
  // a legal move has nothing to search. Otherwise the first legal move in
  // generation order stands in until an iteration adopts one.
  if (inCheckWrapper(engineSide == 'W' ? 'B' : 'W', board)) return noMove();
  evalData rootData = buildEvalData(board);
  const kingSquares kings = findKings(board);
  rootData.whiteKingFile = kings.whiteKingFile;
  rootData.whiteKingRank = kings.whiteKingRank;
  rootData.blackKingFile = kings.blackKingFile;
  rootData.blackKingRank = kings.blackKingRank;
  if (legalMoves(board, lastMove, engineSide, &rootData, moveptr, sortvalptr) == 0) return noMove();
  move working = moveptr[0];
  move saved = working;

  // 1.-4. Root key, window, clock and counters.
  const std::uint64_t rootKey = generateHashKey(board, lastMove, engineSide);
  int alpha = -INT_MAX, beta = INT_MAX, depth = 1;
  const std::int64_t start = getTime();
  const std::int64_t deadline = analyzing ? INT64_MAX / 2 : start + MAXTIME;
  const int lastDepth = maxDepth < MAX_ITERATION_DEPTH ? maxDepth : MAX_ITERATION_DEPTH;
  GLOBAL_interrupt = 0;
  GLOBAL_nodes = 0;
  searchLine rootLine;
  rootLine.moveCount = 0;
  std::int64_t now;

  // 5. Iterations.
  do {
    miniMax(lastMove, moveptr, sortvalptr, board, 1, 0, depth, alpha, beta, engineSide, &working, score,
            deadline, rootKey, history, 0, &rootData, &rootLine, pendingInput, analyzing);
    now = getTime();
    const int value = *score;
    const int outsideWindow = value < alpha || value > beta;
    if (value != NOVAL && value != ILLEGALVAL) {
      // After a fall below the window the previous best move is kept.
      if (value < alpha) working = saved;
      else saved = working;
      printThinking(depth, value, now - start, outsideWindow, working, rootLine);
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
  } while (now < deadline && depth <= lastDepth);

  // 6. Summary line.
  std::printf("%i %i %" PRId64 " \n", depth, static_cast<int>((now - start) / 10), GLOBAL_nodes);
  return saved;
}

}  // namespace engine
