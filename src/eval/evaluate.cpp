// The static evaluation.
#include "eval/evaluate.h"

#include <cstdlib>

#include "rules/check.h"
#include "rules/game_end.h"
#include "rules/vectors.h"
#include "state/make_move.h"

namespace engine {

// Scores a position statically and spots the cases where a king could be captured. evaluate works
// in White's terms and flips the sign at the end for an engine playing Black; its sums come from a
// running summary when one is given, else from two passes over the board. Its draw rules return
// early, before any castling bonus. The capture test follows each ray of a piece outward and stops
// at the first occupied square, so a king behind another piece does not count as attacked.
int analyzeBoardControl(const char* board, char side) {
  const char enemyKing = side == 'W' ? 'k' : 'K';
  for (int square = 0; square < 64; ++square) {
    const char piece = board[square];
    if (side == 'W' ? !isWhitePiece(piece) : !isBlackPiece(piece)) continue;
    for (const moveVector* node = getMoveVectorCapture(piece, square / 8, square % 8); node; node = node->next) {
      for (int i = 0; i < node->count; ++i) {
        const char target = board[node->coordinates[i][2] * 8 + node->coordinates[i][3]];
        if (target == '-') continue;
        if (target == enemyKing) return ILLEGALVAL;
        break;
      }
    }
  }
  return 0;
}

namespace {

struct sums {
  int material, nonPawnMaterial, placement, whitePawns, blackPawns;
};

// The sums of a board without a summary; 0 when a king is missing.
int sumsFromBoard(const char* board, sums* out) {
  sums s{};
  int whiteKings = 0, blackKings = 0;
  for (int square = 0; square < 64; ++square) {
    const char piece = board[square];
    const int value = pieceValue(piece);
    s.material += value;
    if (piece == 'P') ++s.whitePawns;
    else if (piece == 'p') ++s.blackPawns;
    else if (piece == 'K') ++whiteKings;
    else if (piece == 'k') ++blackKings;
    else s.nonPawnMaterial += std::abs(value);
  }
  if (!whiteKings || !blackKings) return 0;
  const int phase = gamestateFor(s.nonPawnMaterial);
  for (int square = 0; square < 64; ++square) {
    if (board[square] != '-') s.placement += positionalValue(square / 8, square % 8, board[square], phase);
  }
  *out = s;
  return 1;
}

}  // namespace

int evaluate(const char* board, char engineSide, move lastMove, int turn, const evalData* data) {
  const char toMove = sideToPlay(turn, engineSide);
  const char justMoved = toMove == 'W' ? 'B' : 'W';

  // 1. Fifty-move rule: a draw, unless the last move left its own king attacked.
  if (lastMove.fiftyMoveCount > 99) {
    const kingSquares kings = data ? kingsOf(data) : findKings(board);
    const int attacked =
        inCheck(justMoved, board, kings.whiteKingFile, kings.whiteKingRank, kings.blackKingFile, kings.blackKingRank);
    return attacked ? ILLEGALVAL : 0;
  }

  // 2. The summary, kept by the moves or counted from the board. A board
  // without both kings is no position: its king has been captured.
  sums s{};
  if (data) s = sums{data->material, data->nonPawnMaterial, data->placement, data->whitePawns, data->blackPawns};
  else if (!sumsFromBoard(board, &s)) return ILLEGALVAL;
  // 3. Material and placement.
  int score = s.material + s.placement;

  // 4. Endings with little material.
  if (s.whitePawns == 0 && s.blackPawns == 0 && s.nonPawnMaterial < MINMATINGVAL) {
    return analyzeBoardControl(board, toMove) == ILLEGALVAL ? ILLEGALVAL : 0;
  }
  if (s.whitePawns > 0 && s.blackPawns == 0 && s.nonPawnMaterial < MINMATINGVAL && s.material < 0) score = 200;
  if (s.blackPawns > 0 && s.whitePawns == 0 && s.nonPawnMaterial < MINMATINGVAL && s.material > 0) score = -200;

  // 5. Castling rights still held.
  if (lastMove.castle[0] || lastMove.castle[1]) score += 150;
  if (lastMove.castle[2] || lastMove.castle[3]) score -= 150;

  return engineSide == 'W' ? score : -score;
}

}  // namespace engine
