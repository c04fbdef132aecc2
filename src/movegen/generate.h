// Move generators with ordering values, writing into space the caller gives
// (the move stack). Moves are listed in square order a1, a2, ..., h8 and in
// vector order within a square; equal ordering values keep that order.
#pragma once

#include "state/records.h"

namespace engine {

struct moveStack;  // movegen/move_stack.h

// Generator status: moves listed; nothing to list; a king can be captured.
inline constexpr int GEN_OK = 0;
inline constexpr int GEN_NO_MOVE = 1;
inline constexpr int GEN_KING_CAPTURE = 4;

// All pseudo-legal moves of `side` except `hashMove` (a compactMove, NOVAL
// for none). Returns the number written; sets *status. The ordering values
// also read the stack's PVline and PVlinecompact, the line of the last
// finished iteration: a move that the line gives the same side (the engine's
// when `turn` is 1, its opponent's when -1) gets a bonus. A null stack
// gives no line.
int generate(move lastMove, move* moveTop, int* sortTop, char* board, char side, int* status, int hashMove,
             int recaptureSquare, int turn, moveStack* stack);

// As generate, keeping only the moves after which the mover's king (at the
// given squares before the move) is not attacked. Each candidate tested,
// or spared the test, counts a node in the stack, which must be given.
int generateCheckEvasions(move lastMove, move* moveTop, int* sortTop, char* board, char side, int* status, int hashMove,
                          int recaptureSquare, int whiteKingFile, int whiteKingRank, int blackKingFile,
                          int blackKingRank, int turn, moveStack* stack);

// As generate with no hash move, in the same order, without ordering values:
// for counting, where nothing is searched.
int pseudoLegalMoves(move lastMove, move* moveTop, char* board, char side, int* status);

// Captures, and pawn moves to the last two ranks. Writes *status only on a
// king capture.
int tacticalgen(move lastMove, move* moveTop, int* sortTop, char* board, char side, int* status);

// The legal moves of the position, whose kings stand on `kings`, written at
// `moveTop` in generation order with their ordering values (no hash move,
// no line) beside them at `sortTop`; returns their number. Both need room
// for MOVE_STACK_HEADROOM entries.
int legalMoves(char* board, move lastMove, char side, kingSquares kings, move* moveTop, int* sortTop);

// Ordering value of a move: 2147483647 for the hash move. The stack's line
// counts as in generate.
int moveVal(move candidate, int hashMove, int recaptureSquare, int turn, const moveStack* stack);
// Ordering value of a tactical move: the capture table alone.
int captureVal(move candidate);

}  // namespace engine
