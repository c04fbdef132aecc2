// Piece values, the six placement tables and the from-scratch summary.
#include "state/material.h"

#include "state/make_move.h"

namespace engine {

// Scores single pieces and sums a board into an evalData. Placement scores are worked out at
// compile time by placementFor into one table, which positionalValue reads. buildEvalData adds up
// material, phase and placement, and buildEvalDataWithKings adds the king squares. executeMove and
// undoMove later update the same summary by differences.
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

namespace {

constexpr int placementFor(int file, int rank, char piece, int gamestate) {
  const int white = piece >= 'A' && piece <= 'Z';
  // Both colours share one table: a white pawn on file 4, rank 1 reads row 6, index 52, and so
  // does a black one on rank 6; the first scores -100 in the opening, the second 100.
  const int index = (white ? flipJ[rank] : rank) * 8 + file;
  int value;
  switch (piece) {
    case 'P':
    case 'p': value = gamestate == 3 ? pawnPlacementEndgame[index] : pawnPlacement[index]; break;
    case 'N':
    case 'n': value = knightPlacement[index]; break;
    case 'B':
    case 'b': value = gamestate == 1 ? bishopPlacement[index] : 0; break;
    case 'R':
    case 'r':
    case 'Q':
    case 'q': value = gamestate == 1 ? 0 : 50; break;
    case 'K':
    case 'k': value = gamestate == 1 ? kingPlacement[index] : kingPlacementEndgame[index]; break;
    default: return 0;
  }
  if (!white) value = -value;
  // Knights count half in the endgame; the halving follows the negation.
  if (gamestate == 3 && (piece == 'N' || piece == 'n')) value /= 2;
  return value;
}

// Every placement score, computed while compiling: [phase - 1][piece][square].
struct placementScores {
  int value[3][128][64];
};

constexpr placementScores buildPlacementScores() {
  placementScores scores{};
  for (int phase = 1; phase <= 3; ++phase) {
    for (int piece = 0; piece < 128; ++piece) {
      for (int square = 0; square < 64; ++square) {
        scores.value[phase - 1][piece][square] = placementFor(square / 8, square % 8, static_cast<char>(piece), phase);
      }
    }
  }
  return scores;
}

constexpr placementScores placement = buildPlacementScores();

}  // namespace

int positionalValue(int file, int rank, char piece, int gamestate) {
  if (gamestate < 1 || gamestate > 3) return 0;
  // char may be signed, so a byte above 127 could index below the table; as unsigned it fails the
  // range test and scores 0.
  const unsigned char c = static_cast<unsigned char>(piece);
  return c < 128 ? placement.value[gamestate - 1][c][file * 8 + rank] : 0;
}

int gamestateFor(int nonPawnMaterial) {
  // Both limits are inclusive. Two queens make 17600, phase 2; two rooks make 10200, phase 3; two
  // rooks a side make 20400, phase 1.
  if (nonPawnMaterial <= 14000) return 3;
  if (nonPawnMaterial <= 20000) return 2;
  return 1;
}

evalData buildEvalData(const char* board) {
  evalData data{};
  for (int file = 0; file < 8; ++file) {
    for (int rank = 0; rank < 8; ++rank) {
      const char piece = board[file * 8 + rank];
      const int value = pieceValue(piece);
      data.material += value;
      switch (piece) {
        case 'P': ++data.whitePawns; break;
        case 'p': ++data.blackPawns; break;
        case 'B':
        case 'b':
          if ((file + rank) % 2) ++data.lightBishops;
          else ++data.darkBishops;
          data.nonPawnMaterial += value < 0 ? -value : value;
          break;
        case 'N':
        case 'n':
        case 'R':
        case 'r':
        case 'Q':
        case 'q': data.nonPawnMaterial += value < 0 ? -value : value; break;
        default: break;
      }
    }
  }
  data.gamestate = gamestateFor(data.nonPawnMaterial);
  // A second pass, because a rook, for one, scores 0 in phase 1 and 50 later, and the phase is
  // known only once every piece is counted.
  for (int square = 0; square < 64; ++square) {
    data.placement += positionalValue(square / 8, square % 8, board[square], data.gamestate);
  }
  return data;
}

evalData buildEvalDataWithKings(const char* board) {
  evalData data = buildEvalData(board);
  const kingSquares kings = findKings(board);
  // A colour with no king on the board gets file 0, rank 0, the zeros findKings starts from.
  data.whiteKingFile = kings.whiteKingFile;
  data.whiteKingRank = kings.whiteKingRank;
  data.blackKingFile = kings.blackKingFile;
  data.blackKingRank = kings.blackKingRank;
  return data;
}

}  // namespace engine
