// The principal search at one node below the root: draws by the fifty-move
// rule and by repetition, mate and stalemate scores, and the node giving
// back the board and the history as it found them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "hash/history.h"
#include "hash/zobrist.h"
#include "movegen/move_stack.h"
#include "platform/platform.h"
#include "search/driver.h"
#include "search/minimax.h"
#include "state/make_move.h"
#include "support/engine.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::captureOutput;
using testing_support::fullEvalData;
using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

constexpr std::uint64_t OTHER_KEY = 0x3c6ef372fe94f82bull;

// Searches the engine's move `m` from the position of `s` as the root would:
// the child node at ply 1, the opponent to move, with the full window.
int searchEngineMove(setup& s, const move& m, int depth, positionHistory* history) {
  evalData data = fullEvalData(s.board);
  const std::uint64_t rootKey = generateHashKey(s.board, s.lastMove, s.side);
  nodeLines line;
  line.order.moveCount = line.value.moveCount = 0;
  int score = 12345;
  const auto search = makeSearchState(&testEngine().table(), testEngine().random());
  searchContext ctx = makeSearchContext(search.get(), s.board, s.side, &data, getTime() + 600000, nullptr);
  miniMax(&ctx, m, search->stack.movelist, search->stack.sortvallist, -1, 1, depth, -INT_MAX, INT_MAX, nullptr, &score,
          rootKey, history, 2 * depth, &line);
  return score;
}

// The key of the position after `m`, computed from scratch.
std::uint64_t keyAfter(const setup& s, const move& m) {
  setup after = s;
  executeMove(after.board, m);
  return generateHashKey(after.board, m, s.side == 'W' ? 'B' : 'W');
}

constexpr int ANY_POSITIVE = INT_MIN;

// ---------------------------------------------------------------------------
// Fifty-move rule. Queen 8800 + 50, white king e2 +50: 8900 for White.

struct FiftyCase {
  const char* name;
  const char* fen;  // the half-move clock before the king move e1e2
  int depth;
  int expected;
};

void PrintTo(const FiftyCase& c, std::ostream* os) { *os << c.name << " [" << c.fen << "] depth " << c.depth; }

// clang-format off
const FiftyCase kFiftyCases[] = {
    {"LeafAtCount100IsADraw", "4k3/8/8/8/8/8/8/3QK3 w - - 99 1", 1, 0},
    {"InteriorAtCount100IsADraw", "4k3/8/8/8/8/8/8/3QK3 w - - 99 1", 2, 0},
    {"LeafAtCount99IsScaled", "4k3/8/8/8/8/8/8/3QK3 w - - 98 1", 1, 979},
    {"LeafAtCount60IsHalved", "4k3/8/8/8/8/8/8/3QK3 w - - 59 1", 1, 4450},
    {"LeafAtCount10IsNotScaled", "4k3/8/8/8/8/8/8/3QK3 w - - 9 1", 1, 8900},
};
// clang-format on

class MiniMaxFiftyMoves : public testing::TestWithParam<FiftyCase> {};

TEST_P(MiniMaxFiftyMoves, ScoresTheNode) {
  const FiftyCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const std::string board = boardText(s.board);
  positionHistory history;
  clearStack(&history);
  const int score = searchEngineMove(s, moveFromText("e1e2", s), c.depth, &history);
  EXPECT_EQ(score, c.expected);
  EXPECT_EQ(boardText(s.board), board);
  EXPECT_EQ(history.base, 2);
  EXPECT_EQ(history.top, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniMaxFiftyMoves, testing::ValuesIn(kFiftyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Repetition: the position after e1e2 stands in the history before the node
// is searched. Leaf rows score 8900 unless the position repeats.

struct RepetitionCase {
  const char* name;
  const char* fen;
  int depth;
  int gameOccurrences;    // the position among the game positions
  int searchOccurrences;  // the position earlier on the search path
  int expected;
};

void PrintTo(const RepetitionCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const RepetitionCase kRepetitionCases[] = {
    {"LeafFresh", "4k3/8/8/8/8/8/8/2Q1K3 w - - 0 1", 1, 0, 0, 8900},
    {"LeafOnceInTheGame", "4k3/8/8/8/8/8/8/2Q1K3 w - - 0 1", 1, 1, 0, 8900},
    {"LeafTwiceInTheGame", "4k3/8/8/8/8/8/8/2Q1K3 w - - 0 1", 1, 2, 0, 0},
    {"LeafOnceOnTheSearchPath", "4k3/8/8/8/8/8/8/2Q1K3 w - - 0 1", 1, 0, 1, 0},
    {"InteriorFresh", "4k3/8/8/8/8/8/8/1Q2K3 w - - 0 1", 2, 0, 0, ANY_POSITIVE},
    {"InteriorOnceInTheGame", "4k3/8/8/8/8/8/8/1Q2K3 w - - 0 1", 2, 1, 0, ANY_POSITIVE},
    {"InteriorTwiceInTheGame", "4k3/8/8/8/8/8/8/1Q2K3 w - - 0 1", 2, 2, 0, 0},
    {"InteriorOnceOnTheSearchPath", "4k3/8/8/8/8/8/8/1Q2K3 w - - 0 1", 2, 0, 1, 0},
};
// clang-format on

class MiniMaxRepetition : public testing::TestWithParam<RepetitionCase> {};

TEST_P(MiniMaxRepetition, ScoresARepeatedPositionAsADraw) {
  const RepetitionCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const move m = moveFromText("e1e2", s);
  const std::uint64_t key = keyAfter(s, m);
  positionHistory history;
  clearStack(&history);
  for (int i = 0; i < c.gameOccurrences; ++i) {
    addPosition(&history, key, 0);
    addPosition(&history, OTHER_KEY + static_cast<std::uint64_t>(i), 0);
  }
  addPosition(&history, OTHER_KEY - 1, 1);
  for (int i = 0; i < c.searchOccurrences; ++i) {
    addPosition(&history, key, 1);
    addPosition(&history, OTHER_KEY - 2, 1);
  }
  const positionHistory before = history;
  const std::string board = boardText(s.board);

  const int score = searchEngineMove(s, m, c.depth, &history);
  if (c.expected == ANY_POSITIVE) {
    EXPECT_GT(score, 0);
  } else {
    EXPECT_EQ(score, c.expected);
  }
  EXPECT_EQ(boardText(s.board), board);
  EXPECT_EQ(history.base, before.base);
  EXPECT_EQ(history.top, before.top);
  EXPECT_EQ(findPosition(&history, key), c.gameOccurrences);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniMaxRepetition, testing::ValuesIn(kRepetitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Positions without a legal move below the root.

struct EndCase {
  const char* name;
  const char* fen;
  const char* moveText;
  int depth;
  int expected;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name << " [" << c.fen << "] " << c.moveText; }

// clang-format off
const EndCase kEndCases[] = {
    // The mated child is a leaf in check: extended, then scored at ply 1.
    {"MateAtPlyOne", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 1, 999000},
    {"MateAtPlyOneDeeper", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 3, 999000},
    // Qxe3 leaves the black king on a8 without a move and not in check.
    {"StalemateScoresZero", "k7/2K5/8/8/8/4p2Q/8/8 w - - 0 1", "h3e3", 2, 0},
    // A move that leaves the mover's own king attacked is illegal.
    {"MoveIntoCheckIsIllegal", "3rk3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d1", 2, ILLEGALVAL},
    {"MoveIntoCheckIsIllegalAtALeaf", "3rk3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d2", 1, ILLEGALVAL},
};
// clang-format on

class MiniMaxEnd : public testing::TestWithParam<EndCase> {};

TEST_P(MiniMaxEnd, ScoresThePosition) {
  const EndCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const std::string board = boardText(s.board);
  positionHistory history;
  clearStack(&history);
  int score = 0;
  const std::string out =
      captureOutput([&] { score = searchEngineMove(s, moveFromText(c.moveText, s), c.depth, &history); });
  EXPECT_EQ(score, c.expected);
  EXPECT_EQ(out, "");
  EXPECT_EQ(boardText(s.board), board);
  EXPECT_EQ(history.top, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniMaxEnd, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A deadline already passed: an interior node gives up with no value.
TEST(MiniMaxClock, PastDeadlineGivesNoValue) {
  setup s = setupFromFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  const std::string board = boardText(s.board);
  evalData data = fullEvalData(s.board);
  const std::uint64_t rootKey = generateHashKey(s.board, s.lastMove, s.side);
  positionHistory history;
  clearStack(&history);
  nodeLines line;
  line.order.moveCount = line.value.moveCount = 0;
  int score = 0;
  const auto search = makeSearchState(&testEngine().table(), testEngine().random());
  searchContext ctx = makeSearchContext(search.get(), s.board, 'W', &data, getTime() - 1, nullptr);
  miniMax(&ctx, moveFromText("f1b5", s), search->stack.movelist, search->stack.sortvallist, -1, 1, 3, -INT_MAX, INT_MAX,
          nullptr, &score, rootKey, &history, 6, &line);
  EXPECT_EQ(score, NOVAL);
  EXPECT_EQ(boardText(s.board), board);
  EXPECT_EQ(history.top, 2);
}

}  // namespace
}  // namespace engine
