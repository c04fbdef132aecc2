// Reading a position from FEN text, and setting it up from a FEN with the
// whole position checked before anything changes.
#pragma once

#include "state/records.h"

namespace engine {

// The fields of a FEN as written.
struct fenFields {
  char board[BOARD_SQUARES];
  char side;           // 'W' or 'B'
  int castle[4];       // rights as listed: [0] Q, [1] K, [2] q, [3] k, or by a rook's file letter
  int castleFile[4];   // the file a right's letter names (A-H, a-h), -1 for K, Q, k and q
  int passedSquare;    // the en passant square (file * 8 + rank), -1 for '-'
  int fiftyMoveCount;  // the half-move clock's leading digits, saturating; 0 when absent
};

// Reads a FEN: four to six whitespace-separated fields (the move number is
// ignored, and both counters may be missing). Returns 0 unless the text is
// whole: eight rows of eight squares of piece letters and digits 1-8, side
// "w" or "b", and an en passant square "-" or on the third or sixth rank.
// Checks nothing about the position itself.
int readFen(const char* fen, fenFields* fields);

// The record of the move that stands for the FEN's state: its castling
// rights and clock, and as squares the double step that allows the en
// passant square, or, without one (or with a square that the side to move
// would have passed), the first piece of the side that moved last, met file
// by file from a1, as a move from and to its own square.
move lastMoveOf(const fenFields& fields);

// How K, Q, k and q read. Off (the start-up way): the rook in the corner,
// with the king on e. On: the outermost rook on that side of the king,
// wherever the king stands on its first rank (the form of games with
// shuffled back ranks). A rook's file letter (HAha) reads the same either way.
void readCastlingAsChess960(int on);
int castlingReadAsChess960();

// Reads `fen` with readFen (blanks and a line end around it are allowed).
// On success writes the board, the
// record of lastMoveOf and the side to move, and returns 1. A malformed or
// illegal position changes nothing and returns 0: one king of each colour,
// no pawn on the first or last rank, and the side not to move not in check.
// Castling rights whose king and rook are not where their letter puts them
// are dropped; an en passant square without the double step behind it reads
// as '-'. The castling layout (state/castling.h) is set to the position's.
int setUpPosition(const char* fen, char* board, move* lastMove, char* side);

}  // namespace engine
