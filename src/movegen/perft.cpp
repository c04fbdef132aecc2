// Perft over the pseudo-legal generator with the search's king-safety test.
#include "movegen/perft.h"

#include "eval/material.h"
#include "movegen/generate.h"
#include "rules/check.h"
#include "search/move_stack.h"
#include "state/make_move.h"

namespace engine {

namespace {

std::uint64_t perftFrom(char* board, move lastMove, char side, int depth, evalData* data, move* moveTop, int* sortTop) {
  int status = 0;
  const int n = generate(lastMove, moveTop, sortTop, board, side, &status, NOVAL, 0, 1);
  const char other = side == 'W' ? 'B' : 'W';
  const int inCheckNow =
      inCheck(side, board, data->whiteKingFile, data->whiteKingRank, data->blackKingFile, data->blackKingRank);
  std::uint64_t leaves = 0;
  for (int i = 0; i < n; ++i) {
    const move m = moveTop[i];
    executeMove(board, m, data);
    if (!moverLeftInCheck(m, inCheckNow, side, board, kingsOf(data))) {
      leaves += depth == 1 ? 1 : perftFrom(board, m, other, depth - 1, data, moveTop + n, sortTop + n);
    }
    undoMove(board, m, data);
  }
  return leaves;
}

}  // namespace

std::uint64_t perft(char* board, move lastMove, char side, int depth, evalData* data) {
  return perftFrom(board, lastMove, side, depth, data, moveptr, sortvalptr);
}

std::uint64_t perftDivide(char* board, move lastMove, char side, int depth, evalData* data, perftVisit visit,
                          void* context) {
  const int n = legalMoves(board, lastMove, side, data, moveptr, sortvalptr);
  const char other = side == 'W' ? 'B' : 'W';
  std::uint64_t total = 0;
  for (int i = 0; i < n; ++i) {
    const move m = moveptr[i];
    std::uint64_t leaves = 1;
    if (depth > 1) {
      executeMove(board, m, data);
      leaves = perftFrom(board, m, other, depth - 1, data, moveptr + n, sortvalptr + n);
      undoMove(board, m, data);
    }
    visit(m, leaves, context);
    total += leaves;
  }
  return total;
}

}  // namespace engine
