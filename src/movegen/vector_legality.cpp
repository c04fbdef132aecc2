// What the vectors cannot know: pawn captures and pushes, castling, king safety.
#include "movegen/vector_legality.h"

#include <cstdio>

#include "rules/check.h"
#include "rules/legality.h"
#include "state/make_move.h"

namespace engine {

namespace {

// Squares are indexed by file first: e4 is file 4, rank 3, so 4 * 8 + 3 = 35. Both must be 0..7,
// as nothing here checks them.
char at(const char* board, int file, int rank) { return board[file * 8 + rank]; }

// Only castling moves are screened; every other king move passes.
int kingVectorAllowed(move candidate, const char* board, char colour) {
  // A plain king step changes the file by at most one, so e-file to c- or g-file can only be
  // castling.
  if (candidate.fromFile != 4 || (candidate.toFile != 2 && candidate.toFile != 6)) return 1;
  return castlingConditionsHold(candidate, board, colour);
}

}  // namespace

// The piece is read from the board, so the candidate needs only its squares filled in.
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
    case 'N': case 'B': case 'R': case 'Q': case 'n': case 'b': case 'r': case 'q':
      break;
    default:
      std::printf("\nError: Invalid Piece Type... %c\n", piece);
      break;
  }
  if (!checkKingSafety) return 1;
  if (side != 'W' && side != 'B') return 1;
  // Built before the board changes, since it reads the position; the same record then takes the
  // move back.
  const move record = makeMove(candidate.fromFile, candidate.fromRank, candidate.toFile, candidate.toRank,
                               lastMove, board);
  executeMove(board, record);
  // Kept in a variable because the board must be restored before returning.
  const int attacked = inCheckWrapper(side, board);
  undoMove(board, record);
  return !attacked;
}

int isLegalPVector(move candidate, const char* board, move lastMove) {
  const char target = at(board, candidate.toFile, candidate.toRank);
  // Only the target is tested here; a double step relies on the walk stopping at the first
  // occupied square.
  if (candidate.fromFile == candidate.toFile) return target == '-';
  if (isBlackPiece(target)) return 1;
  // En passant: after d7-d5 (file 3, rank 6 to 4), e5xd6 has toFile 3 and toRank 5, and board[28]
  // must hold 'p', which rules out a rook or queen that moved the same way.
  return lastMove.fromRank == 6 && lastMove.toRank == 4 && lastMove.toFile == candidate.toFile &&
         candidate.toRank == 5 && at(board, candidate.toFile, 4) == 'p';
}

int isLegalpVector(move candidate, const char* board, move lastMove) {
  const char target = at(board, candidate.toFile, candidate.toRank);
  if (candidate.fromFile == candidate.toFile) return target == '-';
  if (isWhitePiece(target)) return 1;
  // Mirrored for Black: after e2-e4, d4xe3 has toFile 4, toRank 2 and finds 'P' on board[35].
  return lastMove.fromRank == 1 && lastMove.toRank == 3 && lastMove.toFile == candidate.toFile &&
         candidate.toRank == 2 && at(board, candidate.toFile, 3) == 'P';
}

int isLegalKVector(move candidate, const char* board) { return kingVectorAllowed(candidate, board, 'W'); }

int isLegalkVector(move candidate, const char* board) { return kingVectorAllowed(candidate, board, 'B'); }

}  // namespace engine
