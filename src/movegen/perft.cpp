// Perft over the pseudo-legal generator with the search's king-safety test.
#include "movegen/perft.h"

#include <memory>

#include "movegen/generate.h"
#include "movegen/move_stack.h"
#include "rules/check.h"
#include "state/make_move.h"

namespace engine {

namespace {

// Perft needs no evaluation: it plays moves on the board alone and carries
// the king squares itself, and whether the side to move stands in check,
// which the parent learns cheaply from the move it made. Every move is made,
// tested and taken back, leaves included. Every call it makes is inlined
// into it: what the link-time optimiser would otherwise inline depends on
// how many callers those functions have in the whole program.
[[gnu::flatten]] std::uint64_t perftFrom(char* board, move lastMove, char side, int depth, kingSquares kings,
                                         int inCheckNow, move* moveTop) {
  int status = 0;
  const int n = pseudoLegalMoves(lastMove, moveTop, board, side, &status);
  const char other = side == 'W' ? 'B' : 'W';
  std::uint64_t leaves = 0;
  for (int i = 0; i < n; ++i) {
    const move m = moveTop[i];
    const kingSquares after = kingsAfterMove(kings, m.piece, m.toFile, m.toRank);
    executeMove(board, m);
    if (!moverLeftInCheck(m, inCheckNow, side, board, after)) {
      if (depth == 1) {
        ++leaves;
      } else {
        const int givesCheck = opponentLeftInCheck(m, other, board, after);
        leaves += perftFrom(board, m, other, depth - 1, after, givesCheck, moveTop + n);
      }
    }
    undoMove(board, m);
  }
  return leaves;
}

}  // namespace

std::uint64_t perft(char* board, move lastMove, char side, int depth, kingSquares kings) {
  const int inCheckNow =
      inCheck(side, board, kings.whiteKingFile, kings.whiteKingRank, kings.blackKingFile, kings.blackKingRank);
  const auto stack = std::make_unique<moveStack>();
  return perftFrom(board, lastMove, side, depth, kings, inCheckNow, stack->movelist);
}

std::uint64_t perftDivide(char* board, move lastMove, char side, int depth, kingSquares kings, perftVisit visit,
                          void* context) {
  const auto stack = std::make_unique<moveStack>();
  move* const root = stack->movelist;
  const int n = legalMoves(board, lastMove, side, kings, root, stack->sortvallist);
  const char other = side == 'W' ? 'B' : 'W';
  std::uint64_t total = 0;
  for (int i = 0; i < n; ++i) {
    const move m = root[i];
    std::uint64_t leaves = 1;
    if (depth > 1) {
      const kingSquares after = kingsAfterMove(kings, m.piece, m.toFile, m.toRank);
      executeMove(board, m);
      const int givesCheck =
          inCheck(other, board, after.whiteKingFile, after.whiteKingRank, after.blackKingFile, after.blackKingRank);
      leaves = perftFrom(board, m, other, depth - 1, after, givesCheck, root + n);
      undoMove(board, m);
    }
    visit(m, leaves, context);
    total += leaves;
  }
  return total;
}

}  // namespace engine
