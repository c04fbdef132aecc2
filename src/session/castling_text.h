// How castling is written and read. Clients of games with shuffled back
// ranks write castling as the king taking its own rook ("e1h1") or, in
// xboard's form of such games, "O-O" and "O-O-O"; others write the king's
// step to its landing square ("e1g1"). Every form is read in every mode.
#pragma once

#include "state/records.h"

namespace engine {

enum castlingForm {
  CASTLE_AS_KING_STEP,        // e1g1, e1c1: the king's landing square
  CASTLE_AS_KING_TAKES_ROOK,  // e1h1, e1a1
  CASTLE_AS_LETTERS,          // O-O, O-O-O
};

// The form writeMove gives castling moves; the king's step until set.
void setCastlingForm(castlingForm form);
castlingForm currentCastlingForm();

// The way of games with shuffled back ranks on (K, Q, k and q read as the
// outermost rooks; castling written in `form`) or off (the start-up way).
void playChess960(int on, castlingForm form);

// 1 when `record` castles: a marked record, or the king's two-square step
// from e in the usual layout.
int isCastling(const move& record);

// Writes a castling move in the current form at `out` (room for
// MOVE_TEXT_SIZE bytes) and returns its length; 0, writing nothing, for a
// move that does not castle or in the king-step form.
int writeCastling(char* out, const move& record);

// "O-O", "O-O-O" (or with zeros) as the castling move of the side to move,
// on that side of its king: 1 with the record in *candidate, 0 for other
// text. The record is not tested against the rules.
int readCastlingLetters(const char* text, const char* board, const move& lastMove, move* candidate);

// The castling move that a coordinate move read from a client means, or the
// move itself: the king taking its own rook, and in a shuffled layout the
// king's step to its landing square when that step is no move of its own.
// `board` is the position's; it is changed only for the legality test.
move castlingMeant(const move& candidate, char* board, const move& lastMove);

}  // namespace engine
