// Validation of set-up positions; loadPosition does the reading.
#include "frontend/setup_position.h"

#include <cstring>
#include <string>

#include "rules/check.h"
#include "state/position.h"

namespace engine {

namespace {

int isPieceLetter(char c) { return c != '\0' && std::strchr("PNBRQKpnbrqk", c) != nullptr; }

// The whitespace-separated words of the text after "setboard".
int splitWords(const char* text, std::string words[6]) {
  int count = 0;
  const char* p = text;
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
    if (count == 6) return 7;
    words[count++].assign(start, p);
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

}  // namespace

int setUpPosition(const char* commandLine, char* board, move* lastMove, char* side) {
  if (std::strncmp(commandLine, "setboard", 8) != 0) return 0;
  std::string words[6];
  const int count = splitWords(commandLine + 8, words);
  if (count < 4 || count > 6) return 0;

  // 1. Placement, side, castling and en passant fields, on a scratch board.
  char scratch[64];
  if (!readPlacement(words[0], scratch)) return 0;
  if (words[1] != "w" && words[1] != "b") return 0;
  const int whiteToMove = words[1] == "w";

  int kings[2] = {0, 0};
  for (int square = 0; square < 64; ++square) {
    const char c = scratch[square];
    if (c == 'K') ++kings[0];
    if (c == 'k') ++kings[1];
    if ((c == 'P' || c == 'p') && (square % 8 == 0 || square % 8 == 7)) return 0;
  }
  if (kings[0] != 1 || kings[1] != 1) return 0;

  // Rights count only with king and rook at home.
  std::string rights;
  if (words[2] != "-") {
    const struct { char letter; int king, rook; char kingPiece, rookPiece; } homes[] = {
        {'K', 32, 56, 'K', 'R'}, {'Q', 32, 0, 'K', 'R'}, {'k', 39, 63, 'k', 'r'}, {'q', 39, 7, 'k', 'r'}};
    for (const auto& home : homes) {
      if (words[2].find(home.letter) != std::string::npos && scratch[home.king] == home.kingPiece &&
          scratch[home.rook] == home.rookPiece) {
        rights += home.letter;
      }
    }
  }

  // An en passant square stands for the double step that allows it.
  std::string enPassant = "-";
  if (words[3] != "-") {
    const std::string& ep = words[3];
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || (ep[1] != '3' && ep[1] != '6')) return 0;
    const int file = ep[0] - 'a';
    const int whiteStep = ep[1] == '3';
    const char pawn = whiteStep ? 'P' : 'p';
    const int pawnRank = whiteStep ? 3 : 4, passed = whiteStep ? 2 : 5, origin = whiteStep ? 1 : 6;
    if (whiteStep != !whiteToMove) {
      // The side that just moved did not make this step: ignore the square.
    } else if (scratch[file * 8 + pawnRank] == pawn && scratch[file * 8 + passed] == '-' &&
               scratch[file * 8 + origin] == '-') {
      enPassant = ep;
    }
  }

  // The half-move clock: its leading digits, saturating; anything else reads as 0.
  const std::string halfMoves = count >= 5 ? words[4] : "0";

  // 2. The side not to move may not be in check.
  if (inCheckWrapper(whiteToMove ? 'B' : 'W', scratch)) return 0;

  // 3. Read it for real, into a record built from scratch.
  const std::string normalized =
      "setboard " + words[0] + " " + words[1] + " " + (rights.empty() ? std::string("-") : rights) + " " + enPassant + " " + halfMoves + "\n";
  move record{};
  record.promotion = 'X';
  const char result = loadPosition(scratch, &record, normalized.c_str());
  if (enPassant == "-") {
    record.fromFile = record.toFile;
    record.fromRank = record.toRank;
    record.piece = record.captured = scratch[record.toFile * 8 + record.toRank];
  } else {
    record.piece = whiteToMove ? 'p' : 'P';
    record.captured = '-';
  }
  std::memcpy(board, scratch, 64);
  *lastMove = record;
  *side = result;
  return 1;
}

}  // namespace engine
