// What the vectors cannot know: pawn captures and pushes, castling, king safety.
#include "rules/vector_legality.h"

#include "rules/check.h"
#include "rules/legality.h"
#include "state/make_move.h"

namespace engine {

namespace {

char at(const char* board, int file, int rank) { return board[file * 8 + rank]; }

}  // namespace

int isLegalVector(move candidate, char* board, move lastMove, char side, int checkKingSafety) {
  const char piece = at(board, candidate.fromFile, candidate.fromRank);
  switch (piece) {
    case 'P':
      if (!isLegalPVector(candidate, board, lastMove)) return 0;
      break;
    case 'p':
      if (!isLegalpVector(candidate, board, lastMove)) return 0;
      break;
    case 'K':
      if (!isLegalKVector(candidate, board)) return 0;
      break;
    case 'k':
      if (!isLegalkVector(candidate, board)) return 0;
      break;
    case 'N':
    case 'B':
    case 'R':
    case 'Q':
    case 'n':
    case 'b':
    case 'r':
    case 'q': break;
    default: break;  // a letter no piece has: only the king's safety can refuse it
  }
  if (!checkKingSafety) return 1;
  if (side != 'W' && side != 'B') return 1;
  const move record =
      makeMove(candidate.fromFile, candidate.fromRank, candidate.toFile, candidate.toRank, lastMove, board);
  return !isMoveIntoCheck(board, record, side, findKings(board));
}

}  // namespace engine
