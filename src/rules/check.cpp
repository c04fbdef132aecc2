// Check detection along the attack vectors, and whole-board attack tests.
#include "rules/check.h"

#include <array>

#include "rules/vectors.h"
#include "state/make_move.h"

namespace engine {

namespace {

// 1 when the first occupied square of some ray of `list` holds a or b.
int rayHits(const moveVector* list, const char* board, char a, char b) {
  for (const moveVector* node = list; node; node = node->next) {
    for (int i = 0; i < node->count; ++i) {
      const char c = board[node->coordinates[i][2] * 8 + node->coordinates[i][3]];
      if (c == '-') continue;
      if (c == a || c == b) return 1;
      break;
    }
  }
  return 0;
}

// 1 when a knight, slider or pawn of the attacking colour reaches (file,
// rank), whatever stands there. Attacks are symmetric, so the test looks
// outward from the square along the attack vectors. Kings are left to the
// callers: inCheck takes the other king's square as given.
int reachedByPieces(int file, int rank, const char* board, int attackerIsWhite) {
  const char knight = attackerIsWhite ? 'N' : 'n', bishop = attackerIsWhite ? 'B' : 'b';
  const char rook = attackerIsWhite ? 'R' : 'r', queen = attackerIsWhite ? 'Q' : 'q';
  const char pawn = attackerIsWhite ? 'P' : 'p';
  const int square = file * 8 + rank;
  for (const moveVector* node = capturevectorlist[2][square]; node; node = node->next) {
    if (board[node->coordinates[0][2] * 8 + node->coordinates[0][3]] == knight) return 1;
  }
  if (rayHits(capturevectorlist[3][square], board, bishop, queen)) return 1;
  if (rayHits(capturevectorlist[4][square], board, rook, queen)) return 1;
  // A pawn attacks from one rank behind; pawns on the first or last rank attack nothing.
  const int pawnRank = attackerIsWhite ? rank - 1 : rank + 1;
  if (pawnRank >= 1 && pawnRank <= 6) {
    if (file > 0 && board[(file - 1) * 8 + pawnRank] == pawn) return 1;
    if (file < 7 && board[(file + 1) * 8 + pawnRank] == pawn) return 1;
  }
  return 0;
}

// reachedByPieces, or the attacking king from a neighbouring square.
int squareAttacked(int file, int rank, const char* board, int attackerIsWhite) {
  if (reachedByPieces(file, rank, board, attackerIsWhite)) return 1;
  const char king = attackerIsWhite ? 'K' : 'k';
  for (const moveVector* node = capturevectorlist[6][file * 8 + rank]; node; node = node->next) {
    if (board[node->coordinates[0][2] * 8 + node->coordinates[0][3]] == king) return 1;
  }
  return 0;
}

// Relations between two squares: on one line or diagonal, a knight's jump apart.
constexpr unsigned char SAME_LINE = 1, KNIGHT_JUMP = 2;

constexpr std::array<unsigned char, 64 * 64> buildRelations() {
  std::array<unsigned char, 64 * 64> table{};
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      const int df = a / 8 - b / 8, dr = a % 8 - b % 8;
      const int af = df < 0 ? -df : df, ar = dr < 0 ? -dr : dr;
      unsigned char relation = 0;
      if (a != b && (af == 0 || ar == 0 || af == ar)) relation |= SAME_LINE;
      if ((af == 1 && ar == 2) || (af == 2 && ar == 1)) relation |= KNIGHT_JUMP;
      table[a * 64 + b] = relation;
    }
  }
  return table;
}

constexpr std::array<unsigned char, 64 * 64> relations = buildRelations();

// The eight lines out of every square as lists of squares, nearest first,
// and which of them leads from one square to another: the line test walks a
// list instead of stepping files and ranks with bounds checks.
constexpr int NO_LINE = 8;
struct rayTable {
  unsigned char squares[64][8][7];
  unsigned char length[64][8];
  unsigned char line[64 * 64];  // [from * 64 + to]: the line from `from` through `to`, NO_LINE for none
};

constexpr rayTable buildRays() {
  // Even lines run along files and ranks, odd ones along diagonals.
  constexpr int steps[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  rayTable rays{};
  for (unsigned char& line : rays.line) line = NO_LINE;
  for (int from = 0; from < 64; ++from) {
    for (int d = 0; d < 8; ++d) {
      int n = 0;
      for (int file = from / 8 + steps[d][0], rank = from % 8 + steps[d][1];
           file >= 0 && file < 8 && rank >= 0 && rank < 8; file += steps[d][0], rank += steps[d][1]) {
        rays.squares[from][d][n++] = static_cast<unsigned char>(file * 8 + rank);
        rays.line[from * 64 + file * 8 + rank] = static_cast<unsigned char>(d);
      }
      rays.length[from][d] = static_cast<unsigned char>(n);
    }
  }
  return rays;
}

constexpr rayTable rays = buildRays();

}  // namespace

int mayExposeOwnKing(int from, int king) { return relations[from * 64 + king] & SAME_LINE; }

namespace {

int kingSquareOf(char colour, kingSquares kings) {
  return colour == 'W' ? kings.whiteKingFile * 8 + kings.whiteKingRank : kings.blackKingFile * 8 + kings.blackKingRank;
}

int screenable(const move& made) { return made.piece != 'K' && made.piece != 'k' && !made.enPassant; }

}  // namespace

namespace {

// Whether the first piece met on the line from `king` through `through` is
// a queen or a slider of the line's kind, of the colour of `queen`.
int lineAttacks(const char* board, int king, int through, char queen, char rook, char bishop) {
  const int line = rays.line[king * 64 + through];
  if (line == NO_LINE) return 0;
  const char slider = line % 2 == 0 ? rook : bishop;
  const unsigned char* squares = rays.squares[king][line];
  for (int i = 0; i < rays.length[king][line]; ++i) {
    const char c = board[squares[i]];
    if (c != '-') return c == queen || c == slider;
  }
  return 0;
}

// Whether the piece on `to` attacks `king` by itself: its kind, its
// direction and, for a slider, nothing between. Kings are not asked.
int attacksFrom(const char* board, int to, int king) {
  const unsigned char relation = relations[to * 64 + king];
  if (relation == 0) return 0;
  const int fileGap = king / 8 - to / 8, rankGap = king % 8 - to % 8;
  const int straight = fileGap == 0 || rankGap == 0;
  switch (board[to]) {
    case 'N':
    case 'n': return relation & KNIGHT_JUMP;
    case 'P': return rankGap == 1 && (fileGap == 1 || fileGap == -1);
    case 'p': return rankGap == -1 && (fileGap == 1 || fileGap == -1);
    case 'B':
    case 'b':
      if (straight) return 0;
      break;
    case 'R':
    case 'r':
      if (!straight) return 0;
      break;
    case 'Q':
    case 'q': break;
    default: return 0;
  }
  if (!(relation & SAME_LINE)) return 0;
  // The first piece met from the king toward `to` must be this one.
  const int step = (fileGap < 0) - (fileGap > 0), rankStep = (rankGap < 0) - (rankGap > 0);
  int square = king + step * 8 + rankStep;
  while (square != to && board[square] == '-') square += step * 8 + rankStep;
  return square == to;
}

int attackedThroughLine(const char* board, int king, int through, char kingColour) {
  return kingColour == 'W' ? lineAttacks(board, king, through, 'q', 'r', 'b')
                           : lineAttacks(board, king, through, 'Q', 'R', 'B');
}

int fullTest(char colour, const char* board, kingSquares kings) {
  return inCheck(colour, board, kings.whiteKingFile, kings.whiteKingRank, kings.blackKingFile, kings.blackKingRank);
}

}  // namespace

int moverLeftInCheck(const move& made, int moverWasInCheck, char mover, const char* board, kingSquares kings) {
  if (moverWasInCheck != 0 || !screenable(made)) return fullTest(mover, board, kings);
  // Only the line through the square the move left can have opened.
  const int from = made.fromFile * 8 + made.fromRank, king = kingSquareOf(mover, kings);
  return mayExposeOwnKing(from, king) && attackedThroughLine(board, king, from, mover);
}

int opponentLeftInCheck(const move& made, char opponent, const char* board, kingSquares kings) {
  if (!screenable(made)) return fullTest(opponent, board, kings);
  const int from = made.fromFile * 8 + made.fromRank, to = made.toFile * 8 + made.toRank;
  const int king = kingSquareOf(opponent, kings);
  // The piece that arrived may give check itself.
  if (attacksFrom(board, to, king)) return 1;
  return mayExposeOwnKing(from, king) && attackedThroughLine(board, king, from, opponent);
}

int inCheck(char colour, const char* board, int whiteKingFile, int whiteKingRank, int blackKingFile,
            int blackKingRank) {
  const int white = colour == 'W';
  const int kingFile = white ? whiteKingFile : blackKingFile;
  const int kingRank = white ? whiteKingRank : blackKingRank;
  const int otherFile = white ? blackKingFile : whiteKingFile;
  const int otherRank = white ? blackKingRank : whiteKingRank;
  if (reachedByPieces(kingFile, kingRank, board, !white)) return 1;
  // The other king, where the caller says it stands.
  const int fileGap = kingFile - otherFile, rankGap = kingRank - otherRank;
  return fileGap >= -1 && fileGap <= 1 && rankGap >= -1 && rankGap <= 1;
}

std::uint64_t checkEndingSquares(int king, const char* board, int attackerIsWhite) {
  const char knight = attackerIsWhite ? 'N' : 'n', bishop = attackerIsWhite ? 'B' : 'b';
  const char rook = attackerIsWhite ? 'R' : 'r', queen = attackerIsWhite ? 'Q' : 'q';
  const char pawn = attackerIsWhite ? 'P' : 'p';
  std::uint64_t squares = 0;
  int checks = 0;
  auto bit = [](const int* entry) { return std::uint64_t{1} << (entry[2] * 8 + entry[3]); };
  for (const moveVector* node = capturevectorlist[2][king]; node; node = node->next) {
    if (board[node->coordinates[0][2] * 8 + node->coordinates[0][3]] == knight) {
      squares |= bit(node->coordinates[0]);
      ++checks;
    }
  }
  auto rays = [&](const moveVector* list, char slider) {
    for (const moveVector* node = list; node; node = node->next) {
      std::uint64_t ray = 0;
      for (int i = 0; i < node->count; ++i) {
        ray |= bit(node->coordinates[i]);
        const char c = board[node->coordinates[i][2] * 8 + node->coordinates[i][3]];
        if (c == '-') continue;
        if (c == slider || c == queen) {
          squares |= ray;
          ++checks;
        }
        break;
      }
    }
  };
  rays(capturevectorlist[3][king], bishop);
  rays(capturevectorlist[4][king], rook);
  const int file = king / 8, rank = king % 8;
  const int pawnRank = attackerIsWhite ? rank - 1 : rank + 1;
  if (pawnRank >= 1 && pawnRank <= 6) {
    for (const int pawnFile : {file - 1, file + 1}) {
      if (pawnFile >= 0 && pawnFile <= 7 && board[pawnFile * 8 + pawnRank] == pawn) {
        squares |= std::uint64_t{1} << (pawnFile * 8 + pawnRank);
        ++checks;
      }
    }
  }
  if (checks == 0) return ~std::uint64_t{0};
  return checks == 1 ? squares : 0;
}

int inCheckWrapper(char colour, const char* board) {
  const kingSquares kings = findKings(board);
  return inCheck(colour, board, kings.whiteKingFile, kings.whiteKingRank, kings.blackKingFile, kings.blackKingRank);
}

int isMoveIntoCheck(char* board, const move& record, char colour, kingSquares kings) {
  kings = kingsAfterMove(kings, board[record.fromFile * 8 + record.fromRank], record.toFile, record.toRank);
  executeMove(board, record);
  const int attacked = fullTest(colour, board, kings);
  undoMove(board, record);
  return attacked;
}

int whiteIsPinned(int file, int rank, const char* board) { return squareAttacked(file, rank, board, 0); }

int blackIsPinned(int file, int rank, const char* board) { return squareAttacked(file, rank, board, 1); }

}  // namespace engine
