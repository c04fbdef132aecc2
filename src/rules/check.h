// Check and attack tests. inCheck looks outward from one king square along
// the attack vectors; the king squares come from the caller.
#pragma once

#include <cstdint>

#include "state/records.h"

namespace engine {

// 1 when the king of `colour` ('W', else Black) is attacked. The king
// squares are taken as given; the board is not searched for kings.
int inCheck(char colour, const char* board, int whiteKingFile, int whiteKingRank, int blackKingFile, int blackKingRank);

// A filter in front of inCheck, for a king that was not attacked before a
// move; squares are file * 8 + rank. A move that is not a king move and not
// an en passant capture changes the attacks on its own king only through
// the square it left (a line opened). Returns 0 when that cannot have made
// the king attacked, 1 when inCheck has to tell.
int mayExposeOwnKing(int from, int king);

// inCheck's answer after `made` (already on the board; the king squares as
// they stand after it), found by the screens and, where they do not clear
// the move, the one line through the square it left or the full test.
// moverWasInCheck tells whether the mover stood in check before the move:
// 0 no, 1 yes, -1 not known. The opponent's king cannot have been attacked
// before the move.
int moverLeftInCheck(const move& made, int moverWasInCheck, char mover, const char* board, kingSquares kings);
int opponentLeftInCheck(const move& made, char opponent, const char* board, kingSquares kings);

// For a king on `king` (file * 8 + rank) that the other colour attacks: the
// squares where a move of another piece, not capturing en passant, can end
// the check, as bits by square: the checking piece's square and, for a
// slider, the squares between. 0 in double check, when only the king can
// move; every square when the king is not attacked at all.
std::uint64_t checkEndingSquares(int king, const char* board, int attackerIsWhite);

// inCheck with the king squares found by scanning the board.
int inCheckWrapper(char colour, const char* board);

// Makes `record`, tells whether the king of `colour` is then attacked, and
// takes the move back: 1 attacked, 0 safe; the board is unchanged on return.
// `kings` are the king squares before the move (a king move updates its
// own). The one make-test-unmake of the engine: every legality filter
// that plays a move to look at its king goes through here.
int isMoveIntoCheck(char* board, const move& record, char colour, kingSquares kings);

// Despite the name, not a pin test: tells whether Black attacks the square.
// Castling asks it about the squares the white king passes.
int whiteIsPinned(int file, int rank, const char* board);
// Tells whether White attacks the square.
int blackIsPinned(int file, int rank, const char* board);

}  // namespace engine
