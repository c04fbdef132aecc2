// Reading a FEN into a position, with every check made before anything changes.
#include "session/setup_position.h"

#include <cstring>
#include <string>

#include "rules/check.h"
#include "session/text.h"
#include "state/castling.h"

namespace engine {

namespace {

int isPieceLetter(char c) { return c != '\0' && std::strchr("PNBRQKpnbrqk", c) != nullptr; }

// The whitespace-separated words of the text; 7 for more than six.
int splitWords(const char* text, std::string words[6]) {
  int count = 0;
  const char* cursor = text;
  for (std::string word = nextWord(&cursor, FEN_BLANKS); !word.empty(); word = nextWord(&cursor, FEN_BLANKS)) {
    if (count == 6) return 7;
    words[count++] = word;
  }
  return count;
}

// Reads the placement field into `board`; 0 unless exactly 8 rows of 8 squares.
int readPlacement(const std::string& field, char* board) {
  int rank = 7, file = 0;
  for (char c : field) {
    if (c == '/') {
      if (file != 8 || rank == 0) return 0;
      --rank;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      for (int k = 0; k < c - '0'; ++k, ++file) {
        if (file >= 8) return 0;
        board[file * 8 + rank] = '-';
      }
    } else if (isPieceLetter(c)) {
      if (file >= 8) return 0;
      board[file++ * 8 + rank] = c;
    } else {
      return 0;
    }
  }
  return rank == 0 && file == 8;
}

// What a half-move clock field reads as: its leading digits, saturating.
// The file of the king of that colour on its first rank, -1 for none there.
int backRankKing(const char* board, int white) {
  const int rank = white ? 0 : 7;
  for (int file = 0; file < 8; ++file) {
    if (board[file * 8 + rank] == (white ? 'K' : 'k')) return file;
  }
  return -1;
}

int readAsChess960 = 0;

int clockOf(const std::string& field) {
  long long count = 0;
  leadingDigits(field.c_str(), &count);
  return static_cast<int>(count);
}

}  // namespace

int readFen(const char* fen, fenFields* fields) {
  std::string words[6];
  const int count = splitWords(fen, words);
  if (count < 4 || count > 6) return 0;
  fenFields read{};

  // 1. Placement.
  if (!readPlacement(words[0], read.board)) return 0;

  // 2. Side to move.
  if (words[1] != "w" && words[1] != "b") return 0;
  read.side = words[1] == "w" ? 'W' : 'B';

  // 3. Castling rights: the letters listed, in any order; others are skipped.
  // A rook's file letter names its side of the king standing on that rank.
  const char letters[4] = {'Q', 'K', 'q', 'k'};
  for (int right = 0; right < 4; ++right) {
    read.castle[right] = words[2].find(letters[right]) != std::string::npos;
    read.castleFile[right] = -1;
  }
  for (const char c : words[2]) {
    const int white = c >= 'A' && c <= 'H';
    if (!white && (c < 'a' || c > 'h')) continue;
    const int file = c - (white ? 'A' : 'a'), king = backRankKing(read.board, white);
    if (king < 0 || file == king) continue;
    const int right = castleRight(white, file > king);
    read.castle[right] = 1;
    read.castleFile[right] = file;
  }

  // 4. En passant square.
  read.passedSquare = -1;
  if (words[3] != "-") {
    const std::string& ep = words[3];
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || (ep[1] != '3' && ep[1] != '6')) return 0;
    read.passedSquare = (ep[0] - 'a') * 8 + (ep[1] - '1');
  }

  // 5. Half-move clock.
  read.fiftyMoveCount = count >= 5 ? clockOf(words[4]) : 0;

  *fields = read;
  return 1;
}

move lastMoveOf(const fenFields& fields) {
  move record{};
  record.promotion = 'X';
  for (int right = 0; right < 4; ++right) record.castle[right] = fields.castle[right];
  record.fiftyMoveCount = fields.fiftyMoveCount;
  const int whiteToMove = fields.side == 'W';

  // 1. The double step behind the en passant square, made by the side that just moved.
  const int passedRank = fields.passedSquare % 8;
  if (fields.passedSquare >= 0 && passedRank == (whiteToMove ? 5 : 2)) {
    const int whiteStep = passedRank == 2;
    record.fromFile = record.toFile = fields.passedSquare / 8;
    record.fromRank = whiteStep ? 1 : 6;
    record.toRank = whiteStep ? 3 : 4;
    record.piece = whiteStep ? 'P' : 'p';
    record.captured = '-';
    return record;
  }

  // 2. Otherwise a standing piece of the side that moved: it tells the side
  // to move as a real last move would.
  for (int square = 0; square < BOARD_SQUARES; ++square) {
    const char c = fields.board[square];
    if (whiteToMove ? isBlackPiece(c) : isWhitePiece(c)) {
      record.fromFile = record.toFile = square / 8;
      record.fromRank = record.toRank = square % 8;
      record.piece = record.captured = c;
      break;
    }
  }
  return record;
}

void readCastlingAsChess960(int on) { readAsChess960 = on; }

int castlingReadAsChess960() { return readAsChess960; }

int setUpPosition(const char* fen, char* board, move* lastMove, char* side) {
  // 1. The text, read into scratch fields: nothing changes before every test passes.
  fenFields fields;
  if (!readFen(fen, &fields)) return 0;
  const int whiteToMove = fields.side == 'W';

  // 2. One king of each colour, no pawn on the first or last rank.
  int kings[2] = {0, 0};
  for (int square = 0; square < BOARD_SQUARES; ++square) {
    const char c = fields.board[square];
    if (c == 'K') ++kings[0];
    if (c == 'k') ++kings[1];
    if ((c == 'P' || c == 'p') && (square % 8 == 0 || square % 8 == 7)) return 0;
  }
  if (kings[0] != 1 || kings[1] != 1) return 0;

  // 3. The side not to move may not be in check.
  if (inCheckWrapper(whiteToMove ? 'B' : 'W', fields.board)) return 0;

  // 4. Rights count only with their king and rook where the letter puts them.
  int kingFiles[2] = {-1, -1}, rookFiles[4] = {-1, -1, -1, -1};
  std::int8_t held[4] = {0, 0, 0, 0};
  for (int right = 0; right < 4; ++right) {
    const int white = right < 2, rank = white ? 0 : 7, hSide = right % 2;
    const int king = backRankKing(fields.board, white);
    int rook = -1;
    if (king >= 0 && fields.castleFile[right] >= 0) {
      rook = fields.castleFile[right];
    } else if (king >= 0 && readAsChess960) {
      // The outermost rook on the right's side.
      for (int file = hSide ? 7 : 0; file != king; file += hSide ? -1 : 1) {
        if (fields.board[file * 8 + rank] == (white ? 'R' : 'r')) {
          rook = file;
          break;
        }
      }
    } else if (king == 4) {
      rook = hSide ? 7 : 0;
    }
    if (!fields.castle[right] || rook < 0 || fields.board[rook * 8 + rank] != (white ? 'R' : 'r')) {
      fields.castle[right] = 0;
      continue;
    }
    kingFiles[right / 2] = king;
    rookFiles[right] = rook;
    held[right] = 1;
  }

  // 5. An en passant square counts only with the double step behind it: the
  // pawn beyond it and the square it passed and the one it left empty.
  if (fields.passedSquare >= 0) {
    const int file = fields.passedSquare / 8, whiteStep = fields.passedSquare % 8 == 2;
    const char pawn = whiteStep ? 'P' : 'p';
    const int pawnRank = whiteStep ? 3 : 4, passed = whiteStep ? 2 : 5, origin = whiteStep ? 1 : 6;
    if (fields.board[file * 8 + pawnRank] != pawn || fields.board[file * 8 + passed] != '-' ||
        fields.board[file * 8 + origin] != '-') {
      fields.passedSquare = -1;
    }
  }

  std::memcpy(board, fields.board, BOARD_SQUARES);
  setCastlingLayout(makeCastlingLayout(kingFiles, rookFiles, held));
  *lastMove = lastMoveOf(fields);
  *side = fields.side;
  return 1;
}

}  // namespace engine
