// Where the castling pieces of the game start: the king's file of each
// colour and the rook's file of each right. Games that start from the usual
// array castle with the king's two-square step (e1g1); games whose kings or
// rooks start elsewhere mark their castling records and move both pieces
// explicitly, whatever squares they stand on.
#pragma once

#include "state/records.h"

namespace engine {

struct castlingLayout {
  int kingFile[2];    // [0] White, [1] Black
  int rookFile[4];    // by right, as move::castle: [0] a1-side, [1] h1-side, [2] a8-side, [3] h8-side
  int rookSquare[4];  // the same rooks as squares (file * 8 + rank)
  int shuffled;       // 1 when a right's king or rook stands off the usual e, a and h files

  bool operator==(const castlingLayout&) const = default;
};

// The layout the position on the board was set up with; the usual one until
// setCastlingLayout says otherwise. Read on every king and rook move.
extern castlingLayout activeCastlingLayout;
inline const castlingLayout& currentCastling() { return activeCastlingLayout; }

// The usual layout: kings on e, rooks on a and h.
castlingLayout usualCastling();

// A layout from king files and rook files (-1 for a right not held: it then
// takes the usual file). `shuffled` is worked out from the rights `held`.
castlingLayout makeCastlingLayout(const int kingFile[2], const int rookFile[4], const std::int8_t held[4]);

// Makes `layout` the one every castling move is generated, made and taken
// back by. The front ends set it with every position they set up, never
// while a search runs; a layout that is already the one in force is not
// written again, so that searches of the usual layout on several threads
// (each setting up its own position) only ever read it.
void setCastlingLayout(const castlingLayout& layout);

// Rights by side of the king: the a-side right lands the king on c, the
// h-side right on g; the rook beside it, on d or f.
inline int castleRight(int white, int hSide) { return (white ? 0 : 2) + hSide; }
inline int castleKingLanding(int right) { return right % 2 ? 6 : 2; }
inline int castleRookLanding(int right) { return right % 2 ? 5 : 3; }

// The marked record of castling with `right` in the position `lastMove`
// led to, under the current layout: from the king's square to its landing
// square, the rook's file in `castling`. Tests nothing.
move castleRecord(int right, const move& lastMove);

// The right a marked castling record uses.
inline int rightOfCastle(const move& record) {
  return castleRight(record.fromRank == 0, record.toFile == castleKingLanding(1));
}

}  // namespace engine
