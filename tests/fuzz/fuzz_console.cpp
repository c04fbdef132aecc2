// Fuzz target: the bytes as what a person types into the console game.
// The first byte picks the player's colour (as the colour question reads
// it); every line is also read as a square; then the game runs with the
// player's moves from getMove and one-ply replies from the engine until
// the input ends or the game has no move left.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "fuzz/fuzz_support.h"
#include "hash/history.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "session/engine.h"
#include "session/input_queue.h"
#include "state/make_move.h"
#include "state/position.h"

namespace {

constexpr int REPLY_DEPTH = 1;
constexpr int MAX_PLIES = 400;

// parseSquare on every line: a square it accepts is on the board.
void parseEveryLine(const char* bytes, std::size_t size) {
  char line[300];
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && bytes[end] != '\n') ++end;
    const std::size_t length = end - start < sizeof line - 1 ? end - start : sizeof line - 1;
    std::memcpy(line, bytes + start, length);
    line[length] = '\0';
    int file = -1, rank = -1;
    if (engine::parseSquare(line, &file, &rank)) {
      engine::fuzzing::check(file >= 0 && file < 8 && rank >= 0 && rank < 8, "parseSquare gave a square off the board");
    }
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  fuzzing::prepareOnce();
  if (size == 0) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  parseEveryLine(bytes, size);

  // The whole input is queued and marked as ended: the readers never wait
  // on standard input.
  static inputText* input = new inputText;  // about a megabyte: never on the stack
  clearInput(input);
  const std::size_t queued = size - 1 < static_cast<std::size_t>(PENDING_CAPACITY) ? size - 1 : PENDING_CAPACITY;
  appendInput(input, bytes + 1, static_cast<int>(queued));
  input->ended = 1;

  const char humanSide = bytes[0] == 'w' || bytes[0] == 'W' ? 'W' : 'B';
  char board[BOARD_SQUARES];
  move lastMove;
  initialize(board, &lastMove);
  positionHistory positions;
  clearStack(&positions);
  char sideToMove = 'W';

  for (int ply = 0; ply < MAX_PLIES; ++ply) {
    move chosen;
    if (sideToMove == humanSide) {
      // The player's move: a legal move of the player's colour, or 0 once
      // the input is used up.
      const int before = input->length;
      if (!getMove(board, lastMove, "fuzz", humanSide, input, &chosen)) {
        fuzzing::check(input->length == 0, "getMove gave up with input left");
        return 0;
      }
      fuzzing::check(input->length < before, "getMove returned a move without reading a line");
      const char mover = board[chosen.fromFile * 8 + chosen.fromRank];
      fuzzing::check(humanSide == 'W' ? isWhitePiece(mover) : isBlackPiece(mover),
                     "getMove accepted a piece of the wrong colour");
      fuzzing::check(isLegal(chosen, board, lastMove), "getMove accepted an illegal move");
      fuzzing::check(chosen.promotion == 'X' || chosen.promotion == 'q' || chosen.promotion == 'r' ||
                         chosen.promotion == 'b' || chosen.promotion == 'n',
                     "getMove gave a promotion outside q, r, b, n");
    } else {
      int score = 0;
      chosen = buildTree(&engine::fuzzing::fuzzEngine().search(), board, lastMove, REPLY_DEPTH, sideToMove, &score,
                         &positions, nullptr, NO_TIME_LIMIT);
      if (isNoMove(chosen)) return 0;
    }
    executeMove(board, chosen);
    lastMove = chosen;
    sideToMove = sideToMove == 'W' ? 'B' : 'W';
    fuzzing::checkBoard(board);
  }
  return 0;
}
