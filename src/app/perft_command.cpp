// Sets up the position of a perft request and prints its counts.
#include "app/perft_command.h"

#include <cstdint>
#include <cstdio>

#include "movegen/perft.h"
#include "session/engine.h"
#include "session/setup_position.h"
#include "session/text.h"
#include "state/make_move.h"

namespace engine {

namespace {

void printRootMove(const move& m, std::uint64_t leaves, void*) {
  std::printf("%s %llu\n", moveText(m, WITHOUT_PROMOTION).c_str(), static_cast<unsigned long long>(leaves));
}

}  // namespace

int runPerft(const char* fen, int depth, int divide) {
  // The generators walk the move vectors the engine builds.
  const chessEngine engine(1);
  // A count is asked of any position, those of shuffled back ranks too.
  readCastlingAsChess960(1);
  char board[64];
  move lastMove{};
  char side = 'W';
  if (!setUpPosition(fen, board, &lastMove, &side)) return 2;

  const std::uint64_t leaves = divide
                                   ? perftDivide(board, lastMove, side, depth, findKings(board), printRootMove, nullptr)
                                   : perft(board, lastMove, side, depth, findKings(board));
  std::printf("%llu\n", static_cast<unsigned long long>(leaves));
  std::fflush(stdout);
  return 0;
}

}  // namespace engine
