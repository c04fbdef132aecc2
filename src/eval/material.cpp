// Piece values, the six placement tables and the from-scratch summary.
#include "eval/material.h"

#include <cstdio>

namespace engine {

// Scores pieces by kind and square, positive for White, and sums a whole board into an evalData.
// The tables are laid out from the owner's side, far row first, so one table serves both colours:
// White's rank is flipped, Black's is used as it is and the score negated. The phase decides which
// table applies, so buildEvalData finishes the material count, derives the phase from it and only
// then adds up placement.
const int kingPlacement[64] = {
    -300, -300, -300, -300, -300, -300, -300, -300,
    -300, -300, -300, -300, -300, -300, -300, -300,
    -300, -300, -300, -300, -300, -300, -300, -300,
    -300, -300, -300, -500, -500, -300, -300, -300,
    -300, -300, -300, -500, -500, -300, -300, -300,
    -300, -300, -300, -300, -300, -300, -300, -300,
    -150, -200, -200, -200, -200, -200, -200, -150,
    100,  100,  50,   -150, -150, -150, 100,  100,
};

// Used in phases 2 and 3: once the opening is over the king is drawn to the centre, where
// kingPlacement punishes it most.
const int kingPlacementEndgame[64] = {
    0, 0,  0,   0,   0,   0,   0,  0,
    0, 50, 50,  50,  50,  50,  50, 0,
    0, 50, 100, 100, 100, 100, 50, 0,
    0, 50, 100, 150, 150, 100, 50, 0,
    0, 50, 100, 150, 150, 100, 50, 0,
    0, 50, 100, 100, 100, 100, 50, 0,
    0, 50, 50,  50,  50,  50,  50, 0,
    0, 0,  0,   0,   0,   0,   0,  0,
};

const int pawnPlacement[64] = {
    0,    0,   0,   0,    0,    0,   0,   0,
    300,  400, 500, 600,  600,  500, 400, 300,
    60,   120, 250, 400,  400,  250, 120, 60,
    -30,  30,  170, 280,  280,  170, 30,  -30,
    -100, -50, 100, 200,  200,  100, -50, -100,
    -100, -50, 50,  150,  150,  50,  -50, -100,
    -100, -50, 50,  -100, -100, 50,  -50, -100,
    0,    0,   0,   0,    0,    0,   0,   0,
};

// Read in phase 3 only; phase 2 still uses pawnPlacement.
const int pawnPlacementEndgame[64] = {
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
const int knightPlacement[64] = {
    -100, -60,  -20, 20,  20,  -20, -60,  -100,
    -60,  0,    40,  80,  80,  40,  0,    -60,
    -20,  40,   80,  120, 120, 80,  40,   -20,
    20,   80,   120, 160, 160, 120, 80,   20,
    -20,  40,   80,  120, 120, 80,  40,   -20,
    -60,  0,    40,  80,  80,  40,  0,    -60,
    -100, -40,  0,   40,  40,  0,   -40,  -100,
    -140, -100, -60, -20, -20, -60, -100, -140,
};

// Counts in phase 1 only; later a bishop's square scores 0.
const int bishopPlacement[64] = {
    -25, -50, -50, -50, -50, -50, -50, -25,
    -50, 20,  0,   0,   0,   0,   20,  -50,
    -50, 0,   40,  30,  30,  40,  0,   -50,
    -50, 0,   30,  60,  60,  30,  0,   -50,
    -50, 0,   30,  60,  60,  30,  0,   -50,
    -50, 0,   40,  30,  30,  40,  0,   -50,
    -50, 20,  0,   0,   0,   0,   20,  -50,
    -25, -50, -50, -50, -50, -50, -50, -25,
};

// Kings score 0 like empty squares, so a material sum cannot show that a king is missing.
int pieceValue(char piece) {
  switch (piece) {
    case 'P': return 1000;
    case 'N': return 3200;
    case 'B': return 3330;
    case 'R': return 5100;
    case 'Q': return 8800;
    case 'p': return -1000;
    case 'n': return -3200;
    case 'b': return -3330;
    case 'r': return -5100;
    case 'q': return -8800;
    default: return 0;
  }
}

// Picks a table by piece and phase, reads it from the owner's side, then signs the result for
// White's point of view.
int positionalValue(int file, int rank, char piece, int gamestate) {
  if (gamestate < 1 || gamestate > 3) {
    std::printf("\nError in positionalValue(gamestate)");
    return 0;
  }
  const int white = piece >= 'A' && piece <= 'Z';
  // A white knight on file 1, rank 0 reads row 7, index 57, and scores -100. A black knight on
  // file 1, rank 7 reads the same index and scores +100 after the negation.
  const int index = (white ? flipJ[rank] : rank) * 8 + file;
  int value;
  switch (piece) {
    case 'P': case 'p':
      value = gamestate == 3 ? pawnPlacementEndgame[index] : pawnPlacement[index];
      break;
    case 'N': case 'n':
      value = knightPlacement[index];
      break;
    case 'B': case 'b':
      value = gamestate == 1 ? bishopPlacement[index] : 0;
      break;
    case 'R': case 'r': case 'Q': case 'q':
      // Rooks and queens get a flat bonus after the opening, whatever their square.
      value = gamestate == 1 ? 0 : 50;
      break;
    case 'K': case 'k':
      value = gamestate == 1 ? kingPlacement[index] : kingPlacementEndgame[index];
      break;
    default:
      return 0;
  }
  // A black knight on file 3, rank 3 reads 160 at index 27, becomes -160 here and ends as -80 in
  // phase 3.
  if (!white) value = -value;
  // Knights count half in the endgame; the halving follows the negation.
  if (gamestate == 3 && (piece == 'N' || piece == 'n')) value /= 2;
  return value;
}

// Both limits belong to the later phase: exactly 14000 gives 3 and exactly 20000 gives 2. A rook
// and a knight on each side make 16600, phase 2; the full starting set makes 64120, phase 1.
int gamestateFor(int nonPawnMaterial) {
  if (nonPawnMaterial <= 14000) return 3;
  if (nonPawnMaterial <= 20000) return 2;
  return 1;
}

evalData buildEvalData(const char* board) {
  // Zeroing matters: the counters below only add, and the king fields keep this 0.
  evalData data{};
  for (int file = 0; file < 8; ++file) {
    for (int rank = 0; rank < 8; ++rank) {
      const char piece = board[file * 8 + rank];
      const int value = pieceValue(piece);
      data.material += value;
      switch (piece) {
        case 'P': ++data.whitePawns; break;
        case 'p': ++data.blackPawns; break;
        case 'B': case 'b':
          if ((file + rank) % 2) ++data.lightBishops; else ++data.darkBishops;
          data.nonPawnMaterial += value < 0 ? -value : value;
          break;
        case 'N': case 'n': case 'R': case 'r': case 'Q': case 'q':
          data.nonPawnMaterial += value < 0 ? -value : value;
          break;
        default: break;
      }
    }
  }
  // Must stand between the two loops: it needs the complete non-pawn sum, and the placement loop
  // needs the phase.
  data.gamestate = gamestateFor(data.nonPawnMaterial);
  for (int square = 0; square < 64; ++square) {
    // Empty squares need no test, since positionalValue gives 0 for a character that is no piece.
    data.placement += positionalValue(square / 8, square % 8, board[square], data.gamestate);
  }
  return data;
}

}  // namespace engine
