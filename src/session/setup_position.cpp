// Reading a FEN into a position, with every check made before anything changes.
#include "session/setup_position.h"

#include <cstring>
#include <string>

#include "rules/check.h"
#include "session/text.h"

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
  const char letters[4] = {'Q', 'K', 'q', 'k'};
  for (int right = 0; right < 4; ++right) read.castle[right] = words[2].find(letters[right]) != std::string::npos;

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

  // 4. Rights count only with their king and rook at home.
  const struct {
    int right, king, rook;
    char kingPiece, rookPiece;
  } homes[] = {{0, 32, 0, 'K', 'R'}, {1, 32, 56, 'K', 'R'}, {2, 39, 7, 'k', 'r'}, {3, 39, 63, 'k', 'r'}};
  for (const auto& home : homes) {
    if (fields.board[home.king] != home.kingPiece || fields.board[home.rook] != home.rookPiece) {
      fields.castle[home.right] = 0;
    }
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
  *lastMove = lastMoveOf(fields);
  *side = fields.side;
  return 1;
}

}  // namespace engine
