// Searches on several threads at once: each search object keeps its own
// state, so two searches running side by side give exactly what they give
// one after the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "hash/history.h"
#include "hash/transposition.h"
#include "search/driver.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::setup;
using testing_support::setupFromFen;

struct searchRun {
  std::string best;
  int score;
  std::int64_t nodes;
  std::string line;  // the line the object carries to its next search
};

std::string text(const move& m) {
  return {static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank), static_cast<char>('a' + m.toFile),
          static_cast<char>('1' + m.toRank)};
}

// A search of its own: a fresh table, a fresh object with a fixed stream,
// two searches of the position to a fixed depth (the second one orders by
// the line the first one left).
searchRun searchAlone(const char* fen, int depth, unsigned seed) {
  transpositionTable table;
  if (!resizeTransposition(&table, 4)) return {};
  const auto state = makeSearchState(&table, randomSource(seed));
  setup s = setupFromFen(fen);
  searchRun run{};
  for (int pass = 0; pass < 2; ++pass) {
    positionHistory history;
    clearStack(&history);
    const move best = buildTree(state.get(), s.board, s.lastMove, depth, s.side, &run.score, &history, nullptr,
                                NO_TIME_LIMIT);
    run.best = text(best);
    run.nodes += state->stack.nodes;
  }
  for (int i = 0; i < state->stack.PVline.moveCount; ++i) run.line += text(state->stack.PVline.moves[i]) + " ";
  return run;
}

void expectSame(const searchRun& together, const searchRun& alone, const char* which) {
  EXPECT_EQ(together.best, alone.best) << which;
  EXPECT_EQ(together.score, alone.score) << which;
  EXPECT_EQ(together.nodes, alone.nodes) << which;
  EXPECT_EQ(together.line, alone.line) << which;
}

TEST(ThreadsTwoSearchObjects, RunTogetherExactlyAsOneAfterTheOther) {
  // A middlegame with captures for either side, and an endgame with many
  // equal moves, so that the random choice between equal root moves is drawn on.
  const char* first = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const char* second = "8/8/4k3/8/8/4K3/4P3/8 w - - 0 1";
  const searchRun firstAlone = searchAlone(first, 6, 7);
  const searchRun secondAlone = searchAlone(second, 9, 11);
  ASSERT_GT(firstAlone.nodes, 0);
  ASSERT_GT(secondAlone.nodes, 0);

  searchRun firstTogether, secondTogether;
  std::thread helper([&] { secondTogether = searchAlone(second, 9, 11); });
  firstTogether = searchAlone(first, 6, 7);
  helper.join();

  expectSame(firstTogether, firstAlone, "first position");
  expectSame(secondTogether, secondAlone, "second position");
}

}  // namespace
}  // namespace engine
