// The piece rules and the full legality test of a given move.
#include "rules/legality.h"

#include <algorithm>
#include <cstdlib>

#include "rules/check.h"
#include "state/castling.h"
#include "state/make_move.h"

namespace engine {

namespace {

// Decides whether a given move may be played, working from cheap tests to costly ones. isLegal
// sends marked castling records to castleIsLegal; other moves pass the coordinate, ownership and
// piece rules before the move is made on the board to test the king. The side to move comes from
// the piece on lastMove's target square, so board and lastMove must belong together. The piece
// rules only read the board and rely on isLegal having checked the coordinates.
int onBoard(int coordinate) { return coordinate >= 0 && coordinate <= 7; }

char at(const char* board, int file, int rank) { return board[file * 8 + rank]; }

// Handles a single step first, then treats a move to file 2 or 6 as castling. Whether the target
// is attacked is not asked for a single step; isLegal finds that out by playing the move.
int kingRule(move candidate, const char* board, char colour) {
  const int fileStep = std::abs(candidate.toFile - candidate.fromFile);
  const int rankStep = std::abs(candidate.toRank - candidate.fromRank);
  if (fileStep <= 1 && rankStep <= 1) return 1;
  if (candidate.toFile != 2 && candidate.toFile != 6) return 0;
  // A shuffled layout castles by marked records only.
  if (currentCastling().shuffled) return 0;
  return castlingConditionsHold(candidate, board, colour);
}

// A marked castling record: its right held and its pieces free to go.
int castleIsLegal(const move& candidate, char* board, const move& lastMove, std::int64_t* probes) {
  const castlingLayout& layout = currentCastling();
  // Other ranks are turned away before rightOfCastle derives a right from the record.
  if (!layout.shuffled || (candidate.fromRank != 0 && candidate.fromRank != 7)) return 0;
  const int right = rightOfCastle(candidate);
  const int white = right < 2;
  // The record must match the layout exactly. Its castling field holds the rook's file plus one,
  // which leaves 0 to mean no castling: a rook on file 7 is stored as 8.
  if (candidate.toFile != castleKingLanding(right) || candidate.toRank != candidate.fromRank ||
      candidate.fromFile != layout.kingFile[right / 2] || candidate.castling - 1 != layout.rookFile[right]) {
    return 0;
  }
  // The right is read from lastMove, the state before this move, and not from the candidate.
  if (!lastMove.castle[right]) return 0;
  const char side = isWhitePiece(at(board, lastMove.toFile, lastMove.toRank)) ? 'B' : 'W';
  if ((side == 'W') != white) return 0;
  if (!shuffledCastleAllowed(right, board)) return 0;
  if (probes) ++*probes;
  return !isMoveIntoCheck(board, castleRecord(right, lastMove), side, findKings(board));
}

}  // namespace

// Covers everything except an attack on the king's landing square, so a caller has to test that as
// well. castleIsLegal does it by playing the castle, which also shows lines opened by the rook's
// departure.
int shuffledCastleAllowed(int right, const char* board) {
  const castlingLayout& layout = currentCastling();
  const int white = right < 2, rank = white ? 0 : 7;
  const int kingFrom = layout.kingFile[right / 2], rookFrom = layout.rookFile[right];
  const int kingTo = castleKingLanding(right), rookTo = castleRookLanding(right);
  if (at(board, kingFrom, rank) != (white ? 'K' : 'k') || at(board, rookFrom, rank) != (white ? 'R' : 'r')) return 0;
  // One span covers the paths of both pieces. With the king going from 1 to 2 and the rook from 0
  // to 3, files 0 to 3 are scanned and 0 and 1 skipped, so 2 and 3 must be empty.
  const int first = std::min({kingFrom, rookFrom, kingTo, rookTo});
  const int last = std::max({kingFrom, rookFrom, kingTo, rookTo});
  for (int file = first; file <= last; ++file) {
    if (file != kingFrom && file != rookFrom && at(board, file, rank) != '-') return 0;
  }
  int (*attacked)(int, int, const char*) = white ? whiteIsPinned : blackIsPinned;
  const int step = kingTo > kingFrom ? 1 : -1;
  // Tests only the squares strictly between start and landing: from 1 to 6, files 2 to 5. A king
  // that already stands on its landing file must skip the loop, since stepping away from it would
  // never meet kingTo.
  for (int file = kingFrom + step; kingFrom != kingTo && file != kingTo; file += step) {
    if (attacked(file, rank, board)) return 0;
  }
  return !inCheckWrapper(white ? 'W' : 'B', board);
}

// Returns 1 for a legal move and leaves the board as it was. probes may be null; otherwise it is
// raised once for each king-safety test that is reached, not for moves refused earlier.
int isLegal(move candidate, char* board, move lastMove, std::int64_t* probes) {
  if (candidate.castling) return castleIsLegal(candidate, board, lastMove, probes);
  // 1. Coordinates first: nothing below may read outside the board.
  if (!onBoard(candidate.fromFile) || !onBoard(candidate.fromRank) || !onBoard(candidate.toFile) ||
      !onBoard(candidate.toRank)) {
    return 0;
  }
  // 2. The record of the move as it would be played.
  const move probe =
      makeMove(candidate.fromFile, candidate.fromRank, candidate.toFile, candidate.toRank, lastMove, board);
  // 3. Side to move, from the square lastMove landed on.
  const char side = isWhitePiece(at(board, lastMove.toFile, lastMove.toRank)) ? 'B' : 'W';
  // 4. A piece stands on the origin.
  const char origin = at(board, probe.fromFile, probe.fromRank);
  const char target = at(board, probe.toFile, probe.toRank);
  if (origin == '-') return 0;
  // 5. It belongs to the side to move, and the target does not.
  if (side == 'W' ? isWhitePiece(target) || isBlackPiece(origin) : isBlackPiece(target) || isWhitePiece(origin)) {
    return 0;
  }
  // 6. The piece's own rule; the candidate carries the castling fields.
  int pieceRule;
  // A king candidate with castle and castleLost all zero can still step but cannot castle.
  switch (origin) {
    case 'P': pieceRule = isLegalP(candidate, board, lastMove); break;
    case 'p': pieceRule = isLegalp(candidate, board, lastMove); break;
    case 'N':
    case 'n': pieceRule = isLegalKNight(probe.fromFile, probe.fromRank, probe.toFile, probe.toRank); break;
    case 'B':
    case 'b': pieceRule = isLegalBishop(candidate, board); break;
    case 'R':
    case 'r': pieceRule = isLegalRook(candidate, board); break;
    case 'Q':
    case 'q': pieceRule = isLegalQueen(candidate, board); break;
    case 'K': pieceRule = isLegalK(candidate, board); break;
    case 'k': pieceRule = isLegalk(candidate, board); break;
    default:
      // A letter no piece has: only the king's safety can refuse it.
      pieceRule = 1;
      break;
  }
  if (!pieceRule) return 0;
  // 7. The mover's king may not be left attacked.
  if (probes) ++*probes;
  // The king squares are those before the move; isMoveIntoCheck adjusts them when the king itself
  // moves.
  return !isMoveIntoCheck(board, probe, side, findKings(board));
}

// Lower-case f and r are the origin, capitals the target. A diagonal step needs a black piece on
// the target or an en passant capture.
int isLegalP(move candidate, const char* board, move lastMove) {
  const int f = candidate.fromFile, r = candidate.fromRank, F = candidate.toFile, R = candidate.toRank;
  const char target = at(board, F, R);
  if (F == f && R == r + 1 && target == '-') return 1;
  if (std::abs(F - f) == 1 && R == r + 1) {
    if (isBlackPiece(target)) return 1;
    // En passant: lastMove must be a black pawn's double step on the target file. After a black
    // move from file 3, rank 6 to rank 4, a white pawn on file 4, rank 4 may go to file 3, rank 5.
    if (R == 5 && at(board, lastMove.toFile, lastMove.toRank) == 'p' && lastMove.toRank == 4 &&
        lastMove.fromRank == 6 && F == lastMove.toFile) {
      return 1;
    }
  }
  // The double step needs both the square passed over and the target empty.
  return f == F && r == 1 && R == 3 && at(board, F, 2) == '-' && at(board, F, 3) == '-';
}

// Mirror of isLegalP, with ranks falling. After a white double step on file 4 to rank 3, a black
// pawn on file 3, rank 3 may capture en passant on file 4, rank 2.
int isLegalp(move candidate, const char* board, move lastMove) {
  const int f = candidate.fromFile, r = candidate.fromRank, F = candidate.toFile, R = candidate.toRank;
  const char target = at(board, F, R);
  if (F == f && R == r - 1 && target == '-') return 1;
  if (std::abs(F - f) == 1 && R == r - 1) {
    if (isWhitePiece(target)) return 1;
    if (R == 2 && at(board, lastMove.toFile, lastMove.toRank) == 'P' && lastMove.toRank == 3 &&
        lastMove.fromRank == 1 && F == lastMove.toFile) {
      return 1;
    }
  }
  return f == F && r == 6 && R == 4 && at(board, F, 5) == '-' && at(board, F, 4) == '-';
}

int isLegalKNight(int fromFile, int fromRank, int toFile, int toRank) {
  const int fileStep = std::abs(toFile - fromFile), rankStep = std::abs(toRank - fromRank);
  return (fileStep == 2 && rankStep == 1) || (fileStep == 1 && rankStep == 2);
}

int isLegalBishop(move candidate, const char* board) {
  const int df = candidate.fromFile - candidate.toFile, dr = candidate.fromRank - candidate.toRank;
  return (df == dr || df == -dr) && isClearDiagonal(candidate, board);
}

// A rook that stays on its square passes here; isLegal has already refused that, as the target
// holds the mover's own piece.
int isLegalRook(move candidate, const char* board) {
  if (candidate.fromFile == candidate.toFile) return isClearFile(candidate, board);
  if (candidate.fromRank == candidate.toRank) return isClearRank(candidate, board);
  return 0;
}

// Moves that are not straight go to isLegalBishop, which refuses those that are not diagonal
// either.
int isLegalQueen(move candidate, const char* board) {
  if (candidate.fromFile == candidate.toFile || candidate.fromRank == candidate.toRank) {
    return isLegalRook(candidate, board);
  }
  return isLegalBishop(candidate, board);
}

int isLegalK(move candidate, const char* board) { return kingRule(candidate, board, 'W'); }

int isLegalk(move candidate, const char* board) { return kingRule(candidate, board, 'B'); }

// Expects toFile to be 2 or 6, as kingRule ensures, because any file but 2 is handled as
// king-side. Rights are indexed 0 and 1 for White's queen and king side, 2 and 3 for Black's.
int castlingConditionsHold(move candidate, const char* board, char colour) {
  const int white = colour == 'W';
  const int rank = white ? 0 : 7;
  const int queenRight = white ? 0 : 2, kingRight = white ? 1 : 3;
  int (*attacked)(int, int, const char*) = white ? whiteIsPinned : blackIsPinned;
  if (candidate.toRank != rank) return 0;
  if (candidate.toFile == 2) {
    // Either field will do, so a record that shows the right only in castleLost is still accepted.
    if (!candidate.castle[queenRight] && !candidate.castleLost[queenRight]) return 0;
    if (at(board, 1, rank) != '-' || at(board, 2, rank) != '-' || at(board, 3, rank) != '-') return 0;
    // File 1 must be empty but may be attacked, since only the rook crosses it.
    if (attacked(3, rank, board) || attacked(2, rank, board)) return 0;
  } else {
    if (!candidate.castle[kingRight] && !candidate.castleLost[kingRight]) return 0;
    if (at(board, 5, rank) != '-' || at(board, 6, rank) != '-') return 0;
    if (attacked(5, rank, board) || attacked(6, rank, board)) return 0;
  }
  // The landing square is left to the king-safety test that follows.
  return !inCheckWrapper(colour, board);
}

// Needs two different squares on one diagonal, otherwise the walk can miss its end and leave the
// board. From file 2, rank 0 to file 5, rank 3 it tests (3,1) and (4,2); the end squares are not
// looked at.
int isClearDiagonal(move candidate, const char* board) {
  const int fileStep = candidate.toFile > candidate.fromFile ? 1 : -1;
  const int rankStep = candidate.toRank > candidate.fromRank ? 1 : -1;
  int file = candidate.fromFile + fileStep, rank = candidate.fromRank + rankStep;
  for (; file != candidate.toFile && rank != candidate.toRank; file += fileStep, rank += rankStep) {
    if (at(board, file, rank) != '-') return 0;
  }
  return 1;
}

// Sorting the two ranks lets one upward loop serve both directions. Between ranks 5 and 2 it tests
// 3 and 4; neighbouring squares have nothing between them and give 1.
int isClearFile(move candidate, const char* board) {
  const int low = candidate.fromRank < candidate.toRank ? candidate.fromRank : candidate.toRank;
  const int high = candidate.fromRank < candidate.toRank ? candidate.toRank : candidate.fromRank;
  for (int rank = low + 1; rank < high; ++rank) {
    if (at(board, candidate.fromFile, rank) != '-') return 0;
  }
  return 1;
}

int isClearRank(move candidate, const char* board) {
  const int low = candidate.fromFile < candidate.toFile ? candidate.fromFile : candidate.toFile;
  const int high = candidate.fromFile < candidate.toFile ? candidate.toFile : candidate.fromFile;
  for (int file = low + 1; file < high; ++file) {
    if (at(board, file, candidate.fromRank) != '-') return 0;
  }
  return 1;
}

}  // namespace engine
