// Material and placement scores, and the evalData summary that making and
// unmaking moves keep in step with the board. Scores are in thousandths of a
// pawn, signed from White's point of view.
#pragma once

namespace engine {

// Incremental summary of a position. Fields 0..7 come from buildEvalData;
// the king squares are filled by the caller (findKings).
struct evalData {
  int material;         // sum of pieceValue over the board
  int nonPawnMaterial;  // absolute values of all knights, bishops, rooks, queens
  int placement;        // sum of positionalValue, computed with this record's gamestate
  int whitePawns, blackPawns;
  int darkBishops;      // bishops of either colour on squares with file + rank even
  int lightBishops;     // ... with file + rank odd
  int gamestate;        // 1 opening, 2 middlegame, 3 endgame; fixed for a whole search
  int whiteKingFile, whiteKingRank, blackKingFile, blackKingRank;
};
static_assert(sizeof(evalData) == 12 * 4, "evalData is twelve 32-bit fields");

// Rank -> table row for a white piece (row 0 is the far side from its owner).
inline constexpr int flipJ[8] = {7, 6, 5, 4, 3, 2, 1, 0};

// Placement tables, [row * 8 + file]; white pieces read row flipJ[rank],
// black pieces row rank, and black scores are negated.
extern const int kingPlacement[64];
extern const int kingPlacementEndgame[64];
extern const int pawnPlacement[64];
extern const int pawnPlacementEndgame[64];
extern const int knightPlacement[64];
extern const int bishopPlacement[64];

// Material value of a piece character; 0 for kings and anything that is no piece.
int pieceValue(char piece);

// Placement score of `piece` on (file, rank) in phase `gamestate` (1..3).
// Any other phase prints an error and scores 0.
int positionalValue(int file, int rank, char piece, int gamestate);

// Phase from the non-pawn material of both sides.
int gamestateFor(int nonPawnMaterial);

// Summary of `board`; the four king fields are left 0 for the caller to fill.
evalData buildEvalData(const char* board);

}  // namespace engine
