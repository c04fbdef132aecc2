// Turning two squares into a move record, playing it on the board and taking
// it back, with the evalData summary kept exact when one is given.
#pragma once

#include <climits>
#include <cstdint>

#include "state/records.h"

namespace engine {

struct evalData;  // state/material.h

// The record of the move (fromFile, fromRank) -> (toFile, toRank) in the
// position that `lastMove` led to. Tests nothing; coordinates must be 0..7.
move makeMove(int fromFile, int fromRank, int toFile, int toRank, move lastMove, const char* board);

// Clears the castling rights that the move takes away and marks them in
// castleLost, in place: the generators build records where they keep them.
void clearCastlingForMove(move& record, char piece, char target, int fromFile, int fromRank, int toFile, int toRank);

// What every move record of a position takes from the move that led there:
// the castling rights, none lost yet, and the fifty-move count one further
// (saturating: a set-up position may start it at INT_MAX). A generator builds
// it once and stamps each of its moves on it.
inline move recordBase(const move& lastMove) {
  move base{};
  for (int i = 0; i < 4; ++i) base.castle[i] = lastMove.castle[i];
  base.fiftyMoveCount = lastMove.fiftyMoveCount + (lastMove.fiftyMoveCount < INT_MAX);
  return base;
}

// makeMove's record on a base from recordBase, given the moving piece and
// what stands on the target square, written into `record`. The generators
// know the kind of the piece: `pawn` for a pawn, `holdsRights` for a king or
// a rook, both false for anything else. They write straight into the move
// stack: a record built elsewhere and copied there would be read back in
// wide pieces just after its narrow fields were stored, and the copy would
// wait for those stores to land.
template <bool pawn, bool holdsRights>
inline void writeRecordFor(move& record, const move& base, int fromFile, int fromRank, int toFile, int toRank,
                           char piece, char target) {
  record = base;
  record.fromFile = fromFile;
  record.fromRank = fromRank;
  record.toFile = toFile;
  record.toRank = toRank;
  // Only kings and rooks, moving or captured, touch the rights.
  if ((holdsRights && (piece == 'K' || piece == 'k' || piece == 'R' || piece == 'r')) || target == 'R' ||
      target == 'r') {
    clearCastlingForMove(record, piece, target, fromFile, fromRank, toFile, toRank);
  }
  record.piece = piece;
  record.captured = target;
  record.promotion = pawn && (toRank == 0 || toRank == 7) ? 'q' : 'X';
  record.enPassant = pawn && fromFile != toFile && target == '-';
  if (target != '-' || pawn) record.fiftyMoveCount = 0;
}

inline move recordOnBase(const move& base, int fromFile, int fromRank, int toFile, int toRank, char piece,
                         char target) {
  move record;
  if (piece == 'P' || piece == 'p') {
    writeRecordFor<true, false>(record, base, fromFile, fromRank, toFile, toRank, piece, target);
  } else {
    writeRecordFor<false, true>(record, base, fromFile, fromRank, toFile, toRank, piece, target);
  }
  return record;
}

// 1 when `piece` arriving on `toRank` is a pawn reaching its last rank.
inline int promotes(char piece, int toRank) { return (piece == 'P' && toRank == 7) || (piece == 'p' && toRank == 0); }

// The piece a pawn becomes: 'n', 'b', 'r' choose, any other byte a queen,
// in the pawn's colour.
inline char promotedPiece(char pawn, char promotion) {
  char piece;
  switch (promotion) {
    case 'n': piece = 'N'; break;
    case 'b': piece = 'B'; break;
    case 'r': piece = 'R'; break;
    default: piece = 'Q'; break;
  }
  return pawn == 'p' ? static_cast<char>(piece - 'A' + 'a') : piece;
}

// The rook that a king move from the king's home square to file c or g
// carries along: its letter and its squares (file * 8 + rank) before and
// after. `rook` is '-' for any other move.
struct castlingRook {
  char rook;
  int from, to;
};
inline castlingRook castlingRookOf(char piece, int from, int toFile) {
  if (piece == 'K' && from == 4 * 8 + 0) {
    if (toFile == 2) return {'R', 0 * 8 + 0, 3 * 8 + 0};
    if (toFile == 6) return {'R', 7 * 8 + 0, 5 * 8 + 0};
  } else if (piece == 'k' && from == 4 * 8 + 7) {
    if (toFile == 2) return {'r', 0 * 8 + 7, 3 * 8 + 7};
    if (toFile == 6) return {'r', 7 * 8 + 7, 5 * 8 + 7};
  }
  return {'-', 0, 0};
}

// makeMove for the four coordinates packed in a compactMove. A marked
// castling move packs as the king taking its own rook (compactOf).
move makeMoveFromCompact(int compactMove, move lastMove, const char* board);

// 1 when the four coordinates packed in `compact` are all on the board, as
// a move read back from the table must be before it is trusted.
inline int compactOnBoard(int compact) { return (static_cast<unsigned>(compact) & 0xF8F8F8F8u) == 0; }

int makeCompactMove(int fromFile, int fromRank, int toFile, int toRank);

// The compactMove of a record: its squares, or for a marked castling move
// the king's square and its rook's, which no other move joins.
inline int compactOf(const move& m) {
  return makeCompactMove(m.fromFile, m.fromRank, m.castling ? m.castling - 1 : m.toFile, m.toRank);
}

// 1 when two moves join the same squares (a marked castling move and a
// king step to its landing square are different moves).
inline int sameSquares(const move& a, const move& b) {
  return a.fromFile == b.fromFile && a.fromRank == b.fromRank && a.toFile == b.toFile && a.toRank == b.toRank &&
         a.castling == b.castling;
}
int makeCompactMoveTarget(int fromFile, int fromRank, int toFile, int toRank);

// Plays `record` on the board; `data` may be null.
void executeMove(char* board, move record, evalData* data);
void executeMove(char* board, move record);

// Takes back `record`, which must be the last move played; `data` may be null.
void undoMove(char* board, move record, evalData* data);
void undoMove(char* board, move record);

// 1 when the side to move can capture en passant after the given last move.
int isEnPassantAvailable(const char* board, int fromFile, int fromRank, int toFile, int toRank);

// Colour to move for the search's side sign (+1: the side named by `colour`).
char sideToPlay(int turn, char colour);

// King squares found by a file-major scan; the last king of a colour wins.
kingSquares findKings(const char* board);

// The king squares after `piece` moves to (toFile, toRank): a king takes
// its own square along, any other piece leaves them as they were.
inline kingSquares kingsAfterMove(kingSquares kings, char piece, int toFile, int toRank) {
  if (piece == 'K') {
    kings.whiteKingFile = toFile;
    kings.whiteKingRank = toRank;
  } else if (piece == 'k') {
    kings.blackKingFile = toFile;
    kings.blackKingRank = toRank;
  }
  return kings;
}

}  // namespace engine
