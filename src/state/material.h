// Material and placement scores, and the evalData summary that making and
// unmaking moves keep in step with the board. Scores are in thousandths of a
// pawn, signed from White's point of view.
#pragma once

#include "state/records.h"

namespace engine {

// Incremental summary of a position. Fields 0..7 come from buildEvalData;
// the king squares are filled by the caller (findKings).
struct evalData {
  int material;         // sum of pieceValue over the board
  int nonPawnMaterial;  // absolute values of all knights, bishops, rooks, queens
  int placement;        // sum of positionalValue, computed with this record's gamestate
  int whitePawns, blackPawns;
  int darkBishops;   // bishops of either colour on squares with file + rank even
  int lightBishops;  // ... with file + rank odd
  int gamestate;     // 1 opening, 2 middlegame, 3 endgame; fixed for a whole search
  int whiteKingFile, whiteKingRank, blackKingFile, blackKingRank;
};
static_assert(sizeof(evalData) == 12 * 4, "evalData is twelve 32-bit fields");

// The king squares the summary keeps, as the check tests take them.
inline kingSquares kingsOf(const evalData* data) {
  return {data->whiteKingFile, data->whiteKingRank, data->blackKingFile, data->blackKingRank};
}

// Rank -> table row for a white piece (row 0 is the far side from its owner).
inline constexpr int flipJ[8] = {7, 6, 5, 4, 3, 2, 1, 0};

// Placement tables, [row * 8 + file]; white pieces read row flipJ[rank],
// black pieces row rank, and black scores are negated.
// clang-format off
inline constexpr int kingPlacement[64] = {
    -300, -300, -300, -300, -300, -300, -300, -300,
    -300, -300, -300, -300, -300, -300, -300, -300,
    -300, -300, -300, -300, -300, -300, -300, -300,
    -300, -300, -300, -500, -500, -300, -300, -300,
    -300, -300, -300, -500, -500, -300, -300, -300,
    -300, -300, -300, -300, -300, -300, -300, -300,
    -150, -200, -200, -200, -200, -200, -200, -150,
    100,  100,  50,   -150, -150, -150, 100,  100,
};

inline constexpr int kingPlacementEndgame[64] = {
    0, 0,  0,   0,   0,   0,   0,  0,
    0, 50, 50,  50,  50,  50,  50, 0,
    0, 50, 100, 100, 100, 100, 50, 0,
    0, 50, 100, 150, 150, 100, 50, 0,
    0, 50, 100, 150, 150, 100, 50, 0,
    0, 50, 100, 100, 100, 100, 50, 0,
    0, 50, 50,  50,  50,  50,  50, 0,
    0, 0,  0,   0,   0,   0,   0,  0,
};

inline constexpr int pawnPlacement[64] = {
    0,    0,   0,   0,    0,    0,   0,   0,
    300,  400, 500, 600,  600,  500, 400, 300,
    60,   120, 250, 400,  400,  250, 120, 60,
    -30,  30,  170, 280,  280,  170, 30,  -30,
    -100, -50, 100, 200,  200,  100, -50, -100,
    -100, -50, 50,  150,  150,  50,  -50, -100,
    -100, -50, 50,  -100, -100, 50,  -50, -100,
    0,    0,   0,   0,    0,    0,   0,   0,
};

inline constexpr int pawnPlacementEndgame[64] = {
    0,   0,   0,   0,   0,   0,   0,   0,
    800, 700, 600, 500, 500, 600, 700, 800,
    450, 290, 160, 50,  50,  160, 290, 450,
    330, 170, 70,  0,   0,   70,  170, 330,
    250, 100, 0,   -50, -50, 0,   100, 250,
    200, 50,  -50, -10, -10, -50, 50,  200,
    200, 50,  -50, -10, -10, -50, 50,  200,
    0,   0,   0,   0,   0,   0,   0,   0,
};

// Not symmetric top to bottom: its best row is row 3.
inline constexpr int knightPlacement[64] = {
    -100, -60,  -20, 20,  20,  -20, -60,  -100,
    -60,  0,    40,  80,  80,  40,  0,    -60,
    -20,  40,   80,  120, 120, 80,  40,   -20,
    20,   80,   120, 160, 160, 120, 80,   20,
    -20,  40,   80,  120, 120, 80,  40,   -20,
    -60,  0,    40,  80,  80,  40,  0,    -60,
    -100, -40,  0,   40,  40,  0,   -40,  -100,
    -140, -100, -60, -20, -20, -60, -100, -140,
};

inline constexpr int bishopPlacement[64] = {
    -25, -50, -50, -50, -50, -50, -50, -25,
    -50, 20,  0,   0,   0,   0,   20,  -50,
    -50, 0,   40,  30,  30,  40,  0,   -50,
    -50, 0,   30,  60,  60,  30,  0,   -50,
    -50, 0,   30,  60,  60,  30,  0,   -50,
    -50, 0,   40,  30,  30,  40,  0,   -50,
    -50, 20,  0,   0,   0,   0,   20,  -50,
    -25, -50, -50, -50, -50, -50, -50, -25,
};
// clang-format on

// Material value of a piece character; 0 for kings and anything that is no piece.
int pieceValue(char piece);

// Placement score of `piece` on (file, rank) in phase `gamestate` (1..3).
// Any other phase prints an error and scores 0.
int positionalValue(int file, int rank, char piece, int gamestate);

// Phase from the non-pawn material of both sides.
int gamestateFor(int nonPawnMaterial);

// Summary of `board`; the four king fields are left 0 for the caller to fill.
evalData buildEvalData(const char* board);

// buildEvalData with the king squares that findKings reads off the board:
// the whole summary a search or a count starts from.
evalData buildEvalDataWithKings(const char* board);

}  // namespace engine
