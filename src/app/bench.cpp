// The bench positions and the loop that searches them: the program's
// "bench" command.
#include "app/bench.h"

#include <cinttypes>
#include <cstdio>

#include "hash/history.h"
#include "platform/platform.h"
#include "search/driver.h"
#include "session/engine.h"
#include "session/setup_position.h"
#include "session/text.h"
#include "state/make_move.h"

namespace engine {

// clang-format off
const benchPosition BENCH_POSITIONS[BENCH_POSITION_COUNT] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"italian", "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"sicilian", "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"},
    {"closed", "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R b KQ - 4 9"},
    {"tactic", "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1"},
    {"mate-in-two", "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1"},
    {"rook-ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
    {"pawn-ending", "8/8/1k6/8/2PK4/8/8/8 w - - 0 1"},
    {"queen-ending", "8/6k1/8/4q3/8/2Q5/5K2/8 b - - 0 1"},
};
// clang-format on

int runBench(int depth) {
  // One engine serves every position, so its search state is shared across the whole run. The seed
  // is a constant, not the clock as in a normal start, because the node total has to repeat from
  // run to run.
  chessEngine engine(1);

  // Anything the search says goes nowhere while it runs: the report is on
  // standard error, and standard output keeps only the last line.
  const int savedOutput = silenceOutput();

  std::int64_t totalNodes = 0;
  // This span covers the whole loop, setting up and reporting included, so the final total can
  // exceed the sum of the times printed per position.
  const std::int64_t benchStart = getTime();
  for (const benchPosition& p : BENCH_POSITIONS) {
    char board[64];
    move lastMove{};
    char side = 'W';
    if (!setUpPosition(p.fen, board, &lastMove, &side)) {
      // Standard output has to be given back on this early exit too, or the process would go on
      // with its output silenced.
      restoreOutput(savedOutput);
      std::fprintf(stderr, "bench: bad position %s\n", p.name);
      return 1;
    }
    // Each position gets its own emptied history, so no position of an earlier search can count
    // towards a repetition in this one.
    positionHistory history;
    clearStack(&history);
    int score = 0;
    const std::int64_t start = getTime();
    // Depth is the only bound passed here. With a time limit the size of the tree would depend on
    // the speed of the machine, and the total could no longer serve as a signature.
    const move best =
        buildTree(&engine.search(), board, lastMove, depth, side, &score, &history, nullptr, NO_TIME_LIMIT);
    const std::int64_t elapsed = getTime() - start;
    // Read before the next search runs on the same stack; the running total relies on the counter
    // covering this one search.
    const std::int64_t nodes = engine.search().stack.nodes;
    totalNodes += nodes;
    std::fprintf(stderr, "%-14s depth %2d  nodes %12" PRId64 "  time %7" PRId64 " ms  best %s\n", p.name, depth, nodes,
                 elapsed, moveText(best, WITHOUT_PROMOTION).c_str());
  }
  const std::int64_t elapsed = getTime() - benchStart;
  restoreOutput(savedOutput);

  // Times are in milliseconds, hence the factor 1000: 500000 nodes in 250 ms give 2000000 per
  // second. A run too short to measure reports the node count itself, which avoids dividing by
  // zero.
  const std::int64_t nodesPerSecond = elapsed > 0 ? totalNodes * 1000 / elapsed : totalNodes;
  std::fprintf(stderr, "Total time (ms) : %" PRId64 "\n", elapsed);
  std::fprintf(stderr, "Nodes searched  : %" PRId64 "\n", totalNodes);
  std::fprintf(stderr, "Nodes/second    : %" PRId64 "\n", nodesPerSecond);
  const long peak = peakMemoryKiB();
  // A negative figure is not printed, so readers of the report must accept that this line can be
  // absent.
  if (peak >= 0) std::fprintf(stderr, "Peak memory (KiB): %ld\n", peak);
  // Testing frameworks read the signature and the speed from this line.
  std::fflush(stderr);
  std::printf("%" PRId64 " nodes %" PRId64 " nps\n", totalNodes, nodesPerSecond);
  std::fflush(stdout);
  return 0;
}

}  // namespace engine
