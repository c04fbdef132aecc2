// Fuzz target: the text of a "setboard" line through the position checks
// and, when the position is accepted, a two-ply search on it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hash/history.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "session/engine.h"
#include "session/setup_position.h"

namespace {

constexpr int SEARCH_DEPTH = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  fuzzing::prepareOnce();

  // 1. The bytes are the FEN as a "setboard" line hands it over: after the
  // command word's blank, with the line end.
  std::string fen = " ";
  fen.append(reinterpret_cast<const char*>(data), size);
  fen += '\n';

  char board[BOARD_SQUARES];
  move lastMove{};
  char side = '?';
  if (!setUpPosition(fen.c_str(), board, &lastMove, &side)) return 0;

  // 2. An accepted position is playable: sane board, a side to move, and
  // the side not to move is not in check.
  fuzzing::checkBoard(board);
  fuzzing::check(side == 'W' || side == 'B', "side to move is neither W nor B");
  fuzzing::check(!inCheckWrapper(side == 'W' ? 'B' : 'W', board), "side not to move is in check");

  // 3. A short search returns no move or a legal move of the side to move,
  // and leaves the board as it found it.
  char before[BOARD_SQUARES];
  std::memcpy(before, board, sizeof before);
  positionHistory history;
  clearStack(&history);
  int score = 0;
  const move best = buildTree(&engine::fuzzing::fuzzEngine().search(), board, lastMove, SEARCH_DEPTH, side, &score,
                              &history, nullptr, NO_TIME_LIMIT);
  fuzzing::check(std::memcmp(before, board, sizeof before) == 0, "the search changed the board");
  if (isNoMove(best)) return 0;
  fuzzing::check(best.fromFile >= 0 && best.fromFile < 8 && best.fromRank >= 0 && best.fromRank < 8 &&
                     best.toFile >= 0 && best.toFile < 8 && best.toRank >= 0 && best.toRank < 8,
                 "the search returned squares off the board");
  const char mover = board[best.fromFile * 8 + best.fromRank];
  fuzzing::check(side == 'W' ? isWhitePiece(mover) : isBlackPiece(mover), "the move is not the side to move's");
  fuzzing::check(isLegal(best, board, lastMove), "the search returned an illegal move");
  fuzzing::check(std::memcmp(before, board, sizeof before) == 0, "the legality test changed the board");
  return 0;
}
