// The move stack and the per-node rules of the search: move selection, the
// new-best and cut-off rules, mate values and principal-variation lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "movegen/move_stack.h"
#include "search/node_rules.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::setup;
using testing_support::setupFromFen;
using testing_support::squareMove;

// Each move starts on the file equal to its list index, so fromFile reveals which entry was
// picked. With values 30, 120, 120, 5 the picks are 1, 2, 0, 3: the two 120s go in index order.
// Each pick overwrites its value with NOVAL, which is how the next call knows to pass over it, so
// the value array is used up by the sort.
TEST(SelectionSort, TakesMovesBestFirstAndLowerIndexOnTies) {
  std::vector<move> moves;
  for (int i = 0; i < 4; ++i) moves.push_back(squareMove(i, 0, i, 1));
  int values[4] = {30, 120, 120, 5};
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) order.push_back(selectionSort(moves.data(), values, 4).fromFile);
  EXPECT_THAT(order, testing::ElementsAre(1, 2, 0, 3));
  EXPECT_THAT(values, testing::Each(NOVAL));
}

// Zero is an ordinary ordering value and must not be mistaken for a taken entry. Only NOVAL marks
// one, so index 1 is the sole candidate here.
TEST(SelectionSort, SkipsValuesAlreadyTakenAndAcceptsZero) {
  std::vector<move> moves = {squareMove(0, 0, 0, 1), squareMove(1, 0, 1, 1), squareMove(2, 0, 2, 1)};
  int values[3] = {NOVAL, 0, NOVAL};
  EXPECT_EQ(selectionSort(moves.data(), values, 3).fromFile, 1);
  EXPECT_THAT(values, testing::Each(NOVAL));
}

// The move loops' faster selection must take exactly selectionSort's order,
// packed or not, and name the move its next call takes, or the search would
// fetch the wrong table slot; checked on lists full of ties.
TEST(NextInOrder, FollowsSelectionSortAndNamesTheNextMove) {
  unsigned seed = 7;
  // A fixed seed makes the lists the same on each run, so the round and call in a failure message
  // can be reproduced. The arithmetic is unsigned because it is meant to wrap, and the result uses
  // the upper bits since the low bits of such a generator repeat quickly.
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
  };
  for (int round = 0; round < 400; ++round) {
    const int n = 1 + next(40);
    std::vector<move> moves;
    std::vector<int> plain(n), ordered(n);
    for (int i = 0; i < n; ++i) {
      // The from-square encodes the list index, i = rank * 8 + file, and is decoded the same way
      // below. With at most 40 moves the rank stays within 0 to 4.
      moves.push_back(squareMove(i % 8, i / 8, 0, 0));
      // Only the values 0, 50, 100 and 150 occur, so longer lists are bound to hold ties. Every
      // third round may add 900, giving at most 1050. Both selections consume their values, hence
      // two equal copies.
      plain[i] = ordered[i] = next(4) * 50 + (round % 3 == 0 ? next(2) * 900 : 0);
    }
    moveOrder order;
    // Odd rounds skip the preparation and keep the default order, so nextInOrder is also tested on
    // raw values.
    if (round % 2 == 0) order = prepareOrdering(ordered.data(), n);
    ASSERT_EQ(order.packed, round % 2 == 0);
    // Neither starting value of -2 is an index or the end mark -1, so a call that failed to write
    // its successor would show up.
    int announced = -2;
    for (int call = 0; call < n; ++call) {
      const move expected = selectionSort(moves.data(), plain.data(), n);
      int following = -2;
      const move got = nextInOrder(moves.data(), ordered.data(), n, &order, &following);
      const int index = got.fromRank * 8 + got.fromFile;
      ASSERT_EQ(index, expected.fromRank * 8 + expected.fromFile) << "round " << round << " call " << call;
      if (call > 0) {
        ASSERT_EQ(index, announced) << "round " << round << " call " << call;
      }
      // The successor is -1 on the last call and on no earlier one. A list of one move must
      // therefore give -1 at once.
      ASSERT_EQ(following == -1, call == n - 1) << "round " << round << " call " << call;
      announced = following;
    }
  }
}

// A negative value, a value of 1 << 20 and a list of 1025 entries are each refused with packed 0.
// The array must then be unchanged, because the unpacked selection goes on to read it as plain
// values.
TEST(NextInOrder, LeavesValuesItCannotPackAsTheyAre) {
  std::vector<int> negative = {5, -3, 7};
  EXPECT_EQ(prepareOrdering(negative.data(), 3).packed, 0);
  EXPECT_THAT(negative, testing::ElementsAre(5, -3, 7));
  std::vector<int> huge = {5, 1 << 20};
  EXPECT_EQ(prepareOrdering(huge.data(), 2).packed, 0);
  // The values are all 1, so only the length can cause the refusal.
  std::vector<int> longList(1025, 1);
  EXPECT_EQ(prepareOrdering(longList.data(), 1025).packed, 0);
  EXPECT_THAT(longList, testing::Each(1));
}

// Turn 1 maximizes and -1 minimizes; a bestBefore of NOVAL means nothing has been taken yet, so
// any real score wins, even -999000 for the maximizer. Equal values are refused, which keeps the
// earlier move.
struct NewBestCase {
  const char* name;
  int turn;
  int value;
  int bestBefore;
  int taken;
  int bestAfter;
};
// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const NewBestCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const NewBestCase kNewBestCases[] = {
    {"MinimizerKeepsEqualValue", -1, 400, 400, 0, 400},
    {"MinimizerTakesSmallerValue", -1, 399, 400, 1, 399},
    {"MinimizerRefusesLargerValue", -1, 401, 400, 0, 400},
    {"MaximizerTakesLargerValue", 1, 401, 400, 1, 401},
    {"MaximizerKeepsEqualValue", 1, 400, 400, 0, 400},
    {"MaximizerRefusesSmallerValue", 1, -5, 400, 0, 400},
    {"FirstValueIsTakenByMaximizer", 1, -999000, NOVAL, 1, -999000},
    {"FirstValueIsTakenByMinimizer", -1, 999000, NOVAL, 1, 999000},
    {"IllegalValueIsNeverTaken", 1, ILLEGALVAL, NOVAL, 0, NOVAL},
    {"NoValueIsNeverTaken", -1, NOVAL, 400, 0, 400},
    {"OtherTurnTakesNothing", 0, 500, 400, 0, 400},
};
// clang-format on

class IsNewBest : public testing::TestWithParam<NewBestCase> {};

TEST_P(IsNewBest, DecidesAndWritesTheBest) {
  const NewBestCase& c = GetParam();
  int best = c.bestBefore;
  EXPECT_EQ(isNewBest(c.turn, c.value, &best), c.taken);
  EXPECT_EQ(best, c.bestAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsNewBest, testing::ValuesIn(kNewBestCases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr int UNTOUCHED = 7;  // a bound value none of the rules writes

// A cut needs a value strictly outside the window: for turn 1, 500 only raises alpha to 500, while
// 501 cuts. A cut leaves alpha and beta alone and sets the bound to 2 for the maximizer or 1 for
// the minimizer; narrowing sets it to 0.
struct PruningCase {
  const char* name;
  int turn;
  int value;
  int cut;
  int alphaAfter;
  int betaAfter;
  int boundAfter;
};
void PrintTo(const PruningCase& c, std::ostream* os) { *os << c.name; }

// Every row starts from the window alpha 100, beta 500.
// clang-format off
const PruningCase kPruningCases[] = {
    {"MaximizerValueEqualToBetaRaisesAlphaWithoutCut", 1, 500, 0, 500, 500, 0},
    {"MaximizerValueAboveBetaCutsAsLowerBound", 1, 501, 1, 100, 500, 2},
    {"MaximizerValueInsideWindowRaisesAlpha", 1, 300, 0, 300, 500, 0},
    {"MaximizerValueEqualToAlphaChangesNothing", 1, 100, 0, 100, 500, UNTOUCHED},
    {"MaximizerValueBelowAlphaChangesNothing", 1, 50, 0, 100, 500, UNTOUCHED},
    {"MinimizerValueEqualToAlphaLowersBetaWithoutCut", -1, 100, 0, 100, 100, 0},
    {"MinimizerValueBelowAlphaCutsAsUpperBound", -1, 99, 1, 100, 500, 1},
    {"MinimizerValueInsideWindowLowersBeta", -1, 300, 0, 100, 300, 0},
    {"MinimizerValueEqualToBetaChangesNothing", -1, 500, 0, 100, 500, UNTOUCHED},
    {"MinimizerValueAboveBetaChangesNothing", -1, 600, 0, 100, 500, UNTOUCHED},
    {"OtherTurnChangesNothing", 0, 1000, 0, 100, 500, UNTOUCHED},
};
// clang-format on

class CheckPruning : public testing::TestWithParam<PruningCase> {};

TEST_P(CheckPruning, CutsOrNarrowsTheWindow) {
  const PruningCase& c = GetParam();
  int alpha = 100, beta = 500, bound = UNTOUCHED;
  EXPECT_EQ(checkPruning(c.turn, &c.value, &alpha, &beta, &bound), c.cut);
  EXPECT_EQ(alpha, c.alphaAfter);
  EXPECT_EQ(beta, c.betaAfter);
  EXPECT_EQ(bound, c.boundAfter);
}

// The bound pointer is optional. Without it the cut decision and the window must come out the
// same.
TEST_P(CheckPruning, WorksWithoutABound) {
  const PruningCase& c = GetParam();
  int alpha = 100, beta = 500;
  EXPECT_EQ(checkPruning(c.turn, &c.value, &alpha, &beta, nullptr), c.cut);
  EXPECT_EQ(alpha, c.alphaAfter);
  EXPECT_EQ(beta, c.betaAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckPruning, testing::ValuesIn(kPruningCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected mate score is 1000000 - 1000 * ply, so ply 3 gives 997000 and ply 10 gives 990000,
// making a nearer mate worth more. It is negative when the engine's side is the one mated.
struct MateValueCase {
  const char* name;
  const char* fen;
  char engineSide;
  int ply;
  int expected;
};
void PrintTo(const MateValueCase& c, std::ostream* os) { *os << c.name; }

// The fool's mate position: White is mated.
constexpr const char* kWhiteMated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
// Back-rank mate: Black is mated.
constexpr const char* kBlackMated = "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1";
// The queen on b6 covers a7, b7 and b8 but does not attack a8, so Black has no move and is not in
// check.
constexpr const char* kStalemate = "k7/8/1Q6/8/8/8/8/7K b - - 0 1";

// clang-format off
const MateValueCase kMateValueCases[] = {
    {"EngineMatedAtPlyThree", kWhiteMated, 'W', 3, -997000},
    {"OpponentMatedAtPlyThree", kWhiteMated, 'B', 3, 997000},
    {"BlackEngineMatedAtPlyOne", kBlackMated, 'B', 1, -999000},
    {"OpponentMatedAtPlyTen", kBlackMated, 'W', 10, 990000},
    {"StalemateIsZeroForTheEngine", kStalemate, 'W', 3, 0},
    {"StalemateIsZeroForTheOpponent", kStalemate, 'B', 3, 0},
};
// clang-format on

class DetermineMateVal : public testing::TestWithParam<MateValueCase> {};

TEST_P(DetermineMateVal, ScoresFromTheEnginesSide) {
  const MateValueCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  // The fourth argument is the same for all rows, so the sign has to follow from the position and
  // the engine's side.
  EXPECT_EQ(determineMateVal(s.board, s.lastMove, c.engineSide, 1, c.ply), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DetermineMateVal, testing::ValuesIn(kMateValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line of `count` distinct moves; move i goes from (i / 8, i % 8).
searchLine lineOf(int count) {
  searchLine line{};
  line.moveCount = count;
  // The origin is unique for i from 0 to 63, which is enough for a full line.
  for (int i = 0; i < count; ++i) line.moves[i] = squareMove(i / 8, i % 8, (i + 1) % 8, i / 8);
  return line;
}

// Reverses lineOf's encoding, file * 8 + rank, so move i reads back as i. The move from (7, 7)
// that the tests prepend reads as 63.
std::vector<int> originsOf(const searchLine& line) {
  std::vector<int> origins;
  for (int i = 0; i < line.moveCount; ++i) origins.push_back(line.moves[i].fromFile * 8 + line.moves[i].fromRank);
  return origins;
}

TEST(PrependLine, PutsTheMoveInFrontOfAnEmptyLine) {
  const searchLine rest = lineOf(0);
  // The target starts with five old moves, so the count must be replaced and not added to.
  searchLine line = lineOf(5);
  const move first = squareMove(7, 7, 7, 6);
  prependLine(&line, first, &rest);
  ASSERT_EQ(line.moveCount, 1);
  EXPECT_EQ(line.moves[0].fromFile, 7);
  EXPECT_EQ(line.moves[0].toRank, 6);
}

TEST(PrependLine, ShiftsTheChildsMovesBehindTheMove) {
  const searchLine rest = lineOf(3);
  searchLine line{};
  prependLine(&line, squareMove(7, 7, 7, 6), &rest);
  EXPECT_THAT(originsOf(line), testing::ElementsAre(63, 0, 1, 2));
}

// Source and target are the same line here, so the moves must be shifted without overwriting one
// still to be read. A plain front-to-back copy would repeat the first move and lose 1 and 2.
TEST(PrependLine, WorksInPlace) {
  searchLine line = lineOf(3);
  prependLine(&line, squareMove(7, 7, 7, 6), &line);
  EXPECT_THAT(originsOf(line), testing::ElementsAre(63, 0, 1, 2));
}

TEST(PrependLine, CutsAFullLineAtSixtyFourMoves) {
  const searchLine rest = lineOf(MAX_LINE);
  searchLine line{};
  prependLine(&line, squareMove(7, 7, 7, 6), &rest);
  ASSERT_EQ(line.moveCount, 64);
  EXPECT_EQ(originsOf(line)[0], 63);
  EXPECT_EQ(originsOf(line)[1], 0);
  // The child's move 62 ends up last and its move 63 is dropped. The 63 at the front is the new
  // move, which shares that origin.
  EXPECT_EQ(originsOf(line)[63], 62);
}

}  // namespace
}  // namespace engine
