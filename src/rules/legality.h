// Legality of one given move: a typed or received move, or the table's move
// in the search. Cheap geometric tests first, then one make-test-unmake.
#pragma once

#include <cstdint>

#include "state/records.h"

namespace engine {

// 1 when `candidate` may be played in the position `lastMove` led to.
// Coordinates outside 0..7 are refused before the board is read. When it
// comes to the make-test-unmake of the king's safety, that probe is counted
// in *probes, if given: the search counts it as a node.
int isLegal(move candidate, char* board, move lastMove, std::int64_t* probes = nullptr);

// Piece rules; they assume isLegal's bounds and colour tests have passed.
int isLegalP(move candidate, const char* board, move lastMove);
int isLegalp(move candidate, const char* board, move lastMove);
int isLegalKNight(int fromFile, int fromRank, int toFile, int toRank);
int isLegalBishop(move candidate, const char* board);
int isLegalRook(move candidate, const char* board);
int isLegalQueen(move candidate, const char* board);
int isLegalK(move candidate, const char* board);
int isLegalk(move candidate, const char* board);

// Castling conditions of a king move to file c or g: the target on the back
// rank, the right held before the move, the squares between empty, the squares
// the king crosses not attacked, the king of `colour` not in check. A held
// right stands for king and rook on their home squares.
int castlingConditionsHold(move candidate, const char* board, char colour);

// Castling with `right` in a shuffled layout (state/castling.h): king and
// rook on their squares, every square either crosses empty but for the two
// of them, the squares the king crosses before its landing not attacked,
// the king not in check. The right itself and the landing square are left
// to the caller, as for the two-square step.
int shuffledCastleAllowed(int right, const char* board);

// Path tests: every square strictly between origin and target is '-'.
int isClearDiagonal(move candidate, const char* board);
int isClearFile(move candidate, const char* board);
int isClearRank(move candidate, const char* board);

}  // namespace engine
