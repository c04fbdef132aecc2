// The engine object holds all the state a search depends on: two engines
// made alike search alike, and neither disturbs the other.
#include "session/engine.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "hash/history.h"
#include "search/driver.h"
#include "search/search_hooks.h"
#include "session/text.h"
#include "support/engine.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::setupFromFen;

// The move is kept as text, so two results compare with a plain string equality and a mismatch
// prints readably.
struct searchResult {
  std::string best;
  std::int64_t nodes;
};

// Each call starts from an empty history and a cleared table, so nothing an earlier search left in
// the same engine can change the node count.
searchResult searchOn(chessEngine& chess, const char* fen, int depth) {
  testing_support::setup s = setupFromFen(fen);
  positionHistory history;
  clearStack(&history);
  clearTransposition(&chess.table());
  int score = 0;
  const move best =
      buildTree(&chess.search(), s.board, s.lastMove, depth, s.side, &score, &history, nullptr, NO_TIME_LIMIT);
  return {moveText(best, WITH_PROMOTION), chess.search().stack.nodes};
}

TEST(EngineObject, TwoEnginesSeededAlikeSearchAlikeOnTablesOfTheirOwn) {
  constexpr const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
  chessEngine other(1);
  EXPECT_NE(&other.table(), &testEngine().table());
  EXPECT_NE(other.table().slots, testEngine().table().slots);

  const searchResult shared = searchOn(testEngine(), fen, 5);
  // A team on the other engine changes nothing of the shared one's search.
  other.setThreads(3);
  EXPECT_EQ(other.threads(), 3);
  EXPECT_EQ(testEngine().threads(), 1);
  // Back to one thread before searching: threads that share a table reach its entries in no fixed
  // order, so their node counts could not be expected to match.
  other.setThreads(1);
  const searchResult own = searchOn(other, fen, 5);
  EXPECT_EQ(own.best, shared.best);
  EXPECT_EQ(own.nodes, shared.nodes);
  EXPECT_GT(own.nodes, 1000);
}

TEST(EngineObject, KeepsTheStartUpValuesItWasGiven) {
  optionDefaults defaults;
  std::string refusal;
  ASSERT_TRUE(defaults.set("Skill Level", 7, &refusal)) << refusal;
  // Neither refusal disturbs the 7 set before: 99 lies above the top of 20, and Clear Hash is a
  // button with no value to keep.
  EXPECT_FALSE(defaults.set("Skill Level", 99, &refusal));
  EXPECT_FALSE(defaults.set("Clear Hash", 1, &refusal));
  const chessEngine chess(1, defaults);
  engineOptions options{};
  resetOptions(&options, chess.defaults());
  EXPECT_EQ(options.skillLevel, 7);
  // The same options object is filled again, so the 7 must be overwritten by the shared engine's
  // own default.
  resetOptions(&options, testEngine().defaults());
  EXPECT_EQ(options.skillLevel, FULL_STRENGTH);
}

}  // namespace
}  // namespace engine
