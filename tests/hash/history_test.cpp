// The position history: game positions below the base, search positions
// above it, the repetition counts, and a full history refusing pushes.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "hash/history.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::captureOutput;
using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

// The tests need these four keys only to differ from one another: a key that was not pushed must
// count zero, as C does among A and B.
constexpr std::uint64_t A = 0x243f6a8885a308d3ull;
constexpr std::uint64_t B = 0x13198a2e03707344ull;
constexpr std::uint64_t C = 0xa4093822299f31d0ull;
constexpr std::uint64_t D = 0x082efa98ec4e6c89ull;

// Gives each test a history of its own, with base and top both at 2. Expected indexes in the tests
// are therefore 2 plus the number of pushes.
positionHistory emptyHistory() {
  positionHistory h;
  clearStack(&h);
  return h;
}

// ---------------------------------------------------------------------------
// stackReset

struct ResetCase {
  // Also becomes the test's name in googletest, so it must be unique in its table and hold no
  // spaces or punctuation.
  const char* name;
  const char* fen;
  // From-square then to-square, read against the position in fen; castling is written as the
  // king's move, e1g1.
  const char* moveText;
  // Expected result of stackReset: 1 for pawn moves and captures, 0 for the rest. Losing a
  // castling right does not count, so e1g1 and h1h2 both expect 0.
  int irreversible;
};

// googletest finds this by argument-dependent lookup and uses it to print the parameter, instead
// of the struct's raw bytes.
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name << " " << c.moveText; }

// clang-format off
const ResetCase kResetCases[] = {
    {"WhitePawnPush", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", 1},
    {"BlackPawnPush", "4k3/4p3/8/8/8/8/8/4K3 b - -", "e7e6", 1},
    {"KnightCapture", "4k3/8/8/8/8/5p2/8/4K1N1 w - -", "g1f3", 1},
    {"QuietKnightMove", "4k3/8/8/8/8/8/8/4K1N1 w - -", "g1f3", 0},
    {"QuietKingMove", "4k3/8/8/8/8/8/8/4K3 w - -", "e1d1", 0},
    {"Castling", "4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", 0},
    {"RookMoveLosingTheRight", "4k3/8/8/8/8/8/8/4K2R w K -", "h1h2", 0},
    {"EnPassantCapture", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 1},
};
// clang-format on

class StackReset : public testing::TestWithParam<ResetCase> {};

TEST_P(StackReset, TellsIrreversibleMoves) {
  const ResetCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(stackReset(moveFromText(c.moveText, s)), c.irreversible);
}

INSTANTIATE_TEST_SUITE_P(Cases, StackReset, testing::ValuesIn(kResetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Sequences of pushes, then the counts.

struct RepCase {
  const char* name;
  std::vector<std::uint64_t> game;    // pushed as game positions, in order
  std::vector<std::uint64_t> search;  // then pushed as search positions
  std::uint64_t key;                  // the key asked about
  // A game push raises both, a search push only top. SearchTwice has two game and three search
  // keys, so base is 2 + 2 = 4 and top is 4 + 3 = 7.
  int base, top;
  // Matches among the game positions alone.
  int found;       // findPosition
  // Expected 1 when the key occurs twice in the search part, or three times in all.
  // GameTwiceAndTheNode has 2 + 1 matches and gives 1; GameOnceAndTheNode has 1 + 1 and gives 0.
  int repetition;  // isThirdRep
};

void PrintTo(const RepCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const RepCase kRepCases[] = {
    {"Empty", {}, {}, A, 2, 2, 0, 0},
    {"GameTwice", {A, B, A}, {}, A, 5, 5, 2, 0},
    {"GameThreeTimes", {A, B, A, B, A}, {}, A, 7, 7, 3, 1},
    {"GameOnceOtherKey", {A, B, A}, {}, C, 5, 5, 0, 0},
    {"SearchOnceAboveGame", {A, B}, {D}, D, 4, 5, 0, 0},
    {"SearchTwice", {A, B}, {D, B, D}, D, 4, 7, 0, 1},
    {"GameTwiceAndTheNode", {A, B, A, B}, {A}, A, 6, 7, 2, 1},
    {"GameOnceAndTheNode", {A, B}, {A}, A, 4, 5, 1, 0},
    {"GameOnceAndSearchTwice", {A, B}, {A, C, A}, A, 4, 7, 1, 1},
    // Search positions do not count as game positions.
    {"SearchPositionsAreNotFound", {B}, {A, C, A}, A, 3, 6, 0, 1},
};
// clang-format on

class History : public testing::TestWithParam<RepCase> {};

TEST_P(History, CountsRepetitions) {
  const RepCase& c = GetParam();
  positionHistory h = emptyHistory();
  // The last argument selects the kind of push, 0 for game and 1 for search. Game keys go first
  // because the search part lies on top of them.
  for (std::uint64_t key : c.game) addPosition(&h, key, 0);
  for (std::uint64_t key : c.search) addPosition(&h, key, 1);
  EXPECT_EQ(h.base, c.base);
  EXPECT_EQ(h.top, c.top);
  EXPECT_EQ(findPosition(&h, c.key), c.found);
  EXPECT_EQ(isThirdRep(&h, c.key), c.repetition);
}

// Popping every search position leaves the game positions as they were.
TEST_P(History, SearchPopsRestoreTheGamePart) {
  const RepCase& c = GetParam();
  positionHistory h = emptyHistory();
  for (std::uint64_t key : c.game) addPosition(&h, key, 0);
  // Taken between the two kinds of push, so the comparison covers the game part alone. In
  // SearchTwice both are 4 here, top climbs to 7, and three pops must bring it back to 4.
  const int base = h.base, top = h.top;
  const int found = findPosition(&h, c.key);
  for (std::uint64_t key : c.search) addPosition(&h, key, 1);
  for (std::size_t i = 0; i < c.search.size(); ++i) removePosition(&h, 1);
  EXPECT_EQ(h.base, base);
  EXPECT_EQ(h.top, top);
  EXPECT_EQ(findPosition(&h, c.key), found);
}

INSTANTIATE_TEST_SUITE_P(Cases, History, testing::ValuesIn(kRepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not use the History fixture class and takes no RepCase; the parameterized
// tests run under the separate suite name Cases/History.
TEST(History, GameRepetitionCountGrowsWithEachReturn) {
  positionHistory h = emptyHistory();
  for (std::uint64_t key : {A, B, A}) addPosition(&h, key, 0);
  EXPECT_EQ(findPosition(&h, A), 2);
  // The game is now A, B, A, B, A.
  for (std::uint64_t key : {B, A}) addPosition(&h, key, 0);
  EXPECT_EQ(findPosition(&h, A), 3);
  EXPECT_EQ(findPosition(&h, B), 2);
}

TEST(History, GamePopLowersBaseAndTop) {
  positionHistory h = emptyHistory();
  for (std::uint64_t key : {A, B, A}) addPosition(&h, key, 0);
  // Three game pushes left both indexes at 5; this pop takes the second A away.
  removePosition(&h, 0);
  EXPECT_EQ(h.base, 4);
  EXPECT_EQ(h.top, 4);
  EXPECT_EQ(findPosition(&h, A), 1);
}

TEST(History, PopOnEmptyChangesNothing) {
  positionHistory h = emptyHistory();
  removePosition(&h, 1);
  removePosition(&h, 0);
  EXPECT_EQ(h.base, 2);
  EXPECT_EQ(h.top, 2);
  // A push straight after the two pops must still be stored, which shows that pops on an empty
  // history are not held against later pushes.
  addPosition(&h, A, 0);
  EXPECT_EQ(findPosition(&h, A), 1);
}

TEST(History, ClearStackEmptiesIt) {
  positionHistory h = emptyHistory();
  for (std::uint64_t key : {A, B, A}) addPosition(&h, key, 0);
  // Base is now 5 and top 6, with A twice in the game and once above it, so the zeros expected
  // below can only come from the clear.
  addPosition(&h, A, 1);
  clearStack(&h);
  EXPECT_EQ(h.base, 2);
  EXPECT_EQ(h.top, 2);
  EXPECT_EQ(findPosition(&h, A), 0);
  EXPECT_EQ(isThirdRep(&h, A), 0);
}

TEST(History, BaseAboveTopCountsTheGameAndPrintsNothing) {
  positionHistory h = emptyHistory();
  for (std::uint64_t key : {A, A, A}) addPosition(&h, key, 0);
  // Set by hand, because pushes alone keep top at or above base.
  h.top = 3;  // base 5 above top 3
  // Neither possible answer, so the check fails if the lambda never runs.
  int repetition = -1;
  const std::string out = captureOutput([&] { repetition = isThirdRep(&h, A); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(repetition, 1);  // three game matches
}

// ---------------------------------------------------------------------------
// A full history (100 keys) refuses pushes; the matching pops are absorbed
// first, so the stored positions and their counts stay as they were.

positionHistory fullHistory(int gamePositions) {
  positionHistory h = emptyHistory();
  for (int i = 0; i < 100; ++i) {
    // Consecutive keys are all distinct, and key number i is the start value plus i, so the last
    // one pushed is the start plus 99. Numbers below gamePositions go in as game positions, the
    // rest as search positions.
    addPosition(&h, 0x9216d5d98979fb1bull + static_cast<std::uint64_t>(i), i < gamePositions ? 0 : 1);
  }
  return h;
}

TEST(FullHistory, HoldsAHundredKeys) {
  const positionHistory h = fullHistory(100);
  EXPECT_EQ(h.base, 102);
  EXPECT_EQ(h.top, 102);
  // The first and the last key are both looked up, so losing either end of the full range would
  // show.
  EXPECT_EQ(findPosition(&h, 0x9216d5d98979fb1bull), 1);
  EXPECT_EQ(findPosition(&h, 0x9216d5d98979fb1bull + 99), 1);
}

TEST(FullHistory, RefusesTheHundredAndFirstGamePush) {
  positionHistory h = fullHistory(100);
  // C is not among the stored keys, so a count of 0 proves that it was refused.
  addPosition(&h, C, 0);
  EXPECT_EQ(h.base, 102);
  EXPECT_EQ(h.top, 102);
  EXPECT_EQ(findPosition(&h, C), 0);
  // The pop that matches the refused push removes nothing.
  removePosition(&h, 0);
  EXPECT_EQ(h.base, 102);
  EXPECT_EQ(h.top, 102);
  EXPECT_EQ(findPosition(&h, 0x9216d5d98979fb1bull + 99), 1);
  // The next pop removes the last stored key.
  removePosition(&h, 0);
  EXPECT_EQ(h.base, 101);
  EXPECT_EQ(h.top, 101);
  EXPECT_EQ(findPosition(&h, 0x9216d5d98979fb1bull + 99), 0);
}

TEST(FullHistory, RefusedSearchPushesStayBalanced) {
  // Sixty game and forty search keys: base is 62 and top 102.
  positionHistory h = fullHistory(60);
  const std::uint64_t lastSearchKey = 0x9216d5d98979fb1bull + 99;
  for (int i = 0; i < 3; ++i) addPosition(&h, D, 1);
  EXPECT_EQ(h.top, 102);
  // Two stored copies of D in the search part would already give 1.
  EXPECT_EQ(isThirdRep(&h, D), 0);  // none of the refused keys was stored
  // As many pops as refused pushes; one more would remove a stored key, as the later pop does.
  for (int i = 0; i < 3; ++i) removePosition(&h, 1);
  EXPECT_EQ(h.base, 62);
  EXPECT_EQ(h.top, 102);
  // top is one past the last stored key, so with top at 102 that key sits at index 101.
  EXPECT_EQ(h.key[101], lastSearchKey);
  // Room again: pushes and pops work as before.
  removePosition(&h, 1);
  EXPECT_EQ(h.top, 101);
  addPosition(&h, D, 1);
  EXPECT_EQ(h.top, 102);
  // D now occupies the place of the key just popped.
  EXPECT_EQ(h.key[101], D);
}

}  // namespace
}  // namespace engine
