// The records every part of the engine shares: the move record that also
// carries the state of the position after the move, the king squares, and
// the score sentinels of the search.
#pragma once

#include <cstdint>

namespace engine {

// A board is 64 characters indexed file * 8 + rank (a1 = 0, a8 = 7, h8 = 63):
// 'P' 'N' 'B' 'R' 'Q' 'K' white, the same letters in lower case black, '-' empty.
inline constexpr int BOARD_SQUARES = 64;

// The move that led to a position, and the state of the position after it.
// Every ply writes dozens of these to the move stack and copies the ones it
// plays, so the castling flags take a byte each; the squares stay whole
// ints, which the generators and the make and unmake code index with.
struct move {
  int fromFile, fromRank, toFile, toRank;
  int fiftyMoveCount;               // half-moves since the last capture or pawn move
  std::int8_t castle[4];            // rights held after this move (0 or 1): [0] a1, [1] h1, [2] a8, [3] h8 rook
  std::int8_t castleLost[4];        // rights this very move took away; undoMove gives them back
  int enPassant;                    // 1 for an en passant capture (captured is then '-')
  char piece, captured, promotion;  // promotion 'X': none
  char castling;  // a castling move of a shuffled layout: the rook's file + 1 (state/castling.h); else 0
};
static_assert(sizeof(move) == 36, "a move packs into nine 32-bit words without padding");

// White king file and rank, then black king file and rank.
struct kingSquares {
  int whiteKingFile, whiteKingRank, blackKingFile, blackKingRank;
};

// compactMove bit map: fromFile << 24 | fromRank << 16 | toFile << 8 | toRank.
// compactTarget is its low 16 bits.

// Score sentinels, far above any evaluation; tested before any comparison.
inline constexpr int ILLEGALVAL = 14680063;  // the side that has just moved can lose its king
inline constexpr int NOVAL = 15728639;       // no value: unset, cut short, no move, used up
inline constexpr int MATEVAL = 1000000;      // a mate at ply p scores MATEVAL - 1000 * p
inline constexpr int HASHMATEVAL = 900000;   // what the table keeps for any mate score

// What a search value says about the true value of a position.
inline constexpr int BOUND_EXACT = 0;
inline constexpr int BOUND_UPPER = 1;  // the true value is at most this one
inline constexpr int BOUND_LOWER = 2;  // the true value is at least this one

// Colour tests on board characters, without locale lookups.
inline int isWhitePiece(char c) { return c >= 'A' && c <= 'Z'; }
inline int isBlackPiece(char c) { return c >= 'a' && c <= 'z'; }

// Kind of a piece letter of either colour: pawn 0, knight 1, bishop 2,
// rook 3, queen 4, king 5; -1 for anything else.
constexpr int pieceKind(char c) {
  switch (c) {
    case 'P':
    case 'p': return 0;
    case 'N':
    case 'n': return 1;
    case 'B':
    case 'b': return 2;
    case 'R':
    case 'r': return 3;
    case 'Q':
    case 'q': return 4;
    case 'K':
    case 'k': return 5;
    default: return -1;
  }
}

}  // namespace engine
