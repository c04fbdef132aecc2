// The quiescence search: standing pat, captures that are taken or declined,
// the stand-pat cut-off before any move is generated, and the board and
// summary given back exactly.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>

#include "eval/evaluate.h"
#include "movegen/move_stack.h"
#include "search/quiescence.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::evalText;
using testing_support::fullEvalData;
using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

// A position is reached by `moveText` from `fen`; `staticValue` and `value`
// are worked out by hand for the engine's side.
struct QuiescenceCase {
  const char* name;
  const char* fen;
  const char* moveText;
  char engineSide;
  int turn;  // after the move
  int staticValue;
  int value;
};

void PrintTo(const QuiescenceCase& c, std::ostream* os) {
  *os << c.name << " [" << c.fen << "] " << c.moveText << " engine " << c.engineSide;
}

// clang-format off
const QuiescenceCase kCases[] = {
    // Rook 5100 against queen 8800, endgame phase (rook +50, queen -50):
    // -3700. After Rxd4 Black has nothing to take: 5100 + 50 = 5150.
    {"RookTakesHangingQueen", "3qk3/8/8/8/8/8/8/3RK3 b - - 0 1", "d8d4", 'W', 1, -3700, 5150},
    {"RookTakesHangingQueenOpponentToMove", "3qk3/8/8/8/8/8/8/3RK3 b - - 0 1", "d8d4", 'B', -1, 3700, -5150},
    // Queen 8800 against pawns c6 and d5 (+50 each for Black's endgame
    // pawns seen from White, queen +50): 6950. Qxd5 cxd5 loses the queen,
    // so the side to move stands pat.
    {"QueenDeclinesDefendedPawn", "4k3/2p5/8/3p4/8/8/8/3QK3 b - - 0 1", "c7c6", 'W', 1, 6950, 6950},
    {"QueenDeclinesDefendedPawnOpponentToMove", "4k3/2p5/8/3p4/8/8/8/3QK3 b - - 0 1", "c7c6", 'B', -1, -6950,
     -6950},
    // Pawn 1000 on e2 (-10 in the endgame), no tactical move at all.
    {"NoTacticalMove", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", "e8d8", 'W', 1, 990, 990},
    {"NoTacticalMoveBlackEngine", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", "e8d8", 'B', -1, -990, -990},
};
// clang-format on

// The move stack of every case.
moveStack& stack() {
  static const auto shared = std::make_unique<moveStack>();
  return *shared;
}

void fillStackMarks() {
  for (int i = 0; i < 64; ++i) {
    stack().sortvallist[i] = 12345;
    stack().movelist[i].fromFile = 9;
  }
}

int stackMarksIntact() {
  for (int i = 0; i < 64; ++i) {
    if (stack().sortvallist[i] != 12345 || stack().movelist[i].fromFile != 9) return 0;
  }
  return 1;
}

class Tacticaleval : public testing::TestWithParam<QuiescenceCase> {};

TEST_P(Tacticaleval, StaticValueIsTheHandWorkedOne) {
  const QuiescenceCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  evalData data = fullEvalData(s.board);
  const move m = moveFromText(c.moveText, s);
  executeMove(s.board, m, &data);
  EXPECT_EQ(evaluate(s.board, c.engineSide, m, c.turn, &data), c.staticValue);
}

TEST_P(Tacticaleval, MakesTheMoveItselfAndTakesItBack) {
  const QuiescenceCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  evalData data = fullEvalData(s.board);
  const std::string board = testing_support::boardText(s.board);
  const std::string summary = evalText(data);
  int score = 0;
  tacticaleval(&stack(), moveFromText(c.moveText, s), stack().movelist, stack().sortvallist, s.board, c.turn, -INT_MAX,
               INT_MAX, c.engineSide, &score, nullptr, &data);
  EXPECT_EQ(score, c.value);
  EXPECT_EQ(testing_support::boardText(s.board), board);
  EXPECT_EQ(evalText(data), summary);
}

// The principal search's leaf has made the move already; the move is still
// taken back inside.
TEST_P(Tacticaleval, TakesBackAMoveTheCallerMade) {
  const QuiescenceCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  evalData data = fullEvalData(s.board);
  const std::string board = testing_support::boardText(s.board);
  const std::string summary = evalText(data);
  const move m = moveFromText(c.moveText, s);
  executeMove(s.board, m, &data);
  const int hint = NOVAL;
  int score = 0;
  tacticaleval(&stack(), m, stack().movelist, stack().sortvallist, s.board, c.turn, -INT_MAX, INT_MAX, c.engineSide,
               &score, &hint, &data);
  EXPECT_EQ(score, c.value);
  EXPECT_EQ(testing_support::boardText(s.board), board);
  EXPECT_EQ(evalText(data), summary);
}

// Never worse for the side to move than standing pat.
TEST_P(Tacticaleval, NeverWorseThanStandingPat) {
  const QuiescenceCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  evalData data = fullEvalData(s.board);
  int score = 0;
  tacticaleval(&stack(), moveFromText(c.moveText, s), stack().movelist, stack().sortvallist, s.board, c.turn, -INT_MAX,
               INT_MAX, c.engineSide, &score, nullptr, &data);
  if (c.turn == 1) {
    EXPECT_GE(score, c.staticValue);
  } else {
    EXPECT_LE(score, c.staticValue);
  }
}

// A static value beyond the window returns at once, before anything is
// generated; a static value on the window's edge goes on to the captures.
TEST_P(Tacticaleval, StandPatCutOffGeneratesNothing) {
  const QuiescenceCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  evalData data = fullEvalData(s.board);
  const move m = moveFromText(c.moveText, s);
  const int beyondAlpha = c.turn == 1 ? -INT_MAX : c.staticValue + 1;
  const int beyondBeta = c.turn == 1 ? c.staticValue - 1 : INT_MAX;
  fillStackMarks();
  int score = 0;
  tacticaleval(&stack(), m, stack().movelist, stack().sortvallist, s.board, c.turn, beyondAlpha, beyondBeta,
               c.engineSide, &score, nullptr, &data);
  EXPECT_EQ(score, c.staticValue);
  EXPECT_TRUE(stackMarksIntact());
}

TEST_P(Tacticaleval, StaticValueOnTheWindowEdgeLooksAtCaptures) {
  const QuiescenceCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  evalData data = fullEvalData(s.board);
  const int alpha = c.turn == 1 ? -INT_MAX : c.staticValue;
  const int beta = c.turn == 1 ? c.staticValue : INT_MAX;
  int score = 0;
  tacticaleval(&stack(), moveFromText(c.moveText, s), stack().movelist, stack().sortvallist, s.board, c.turn, alpha,
               beta, c.engineSide, &score, nullptr, &data);
  EXPECT_EQ(score, c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tacticaleval, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With beta 100 exactly: a static value of 101 cuts; the same position one
// point lower goes on to the capture. The window is placed around the
// hand-worked static value of -3700.
TEST(TacticalevalCutOff, StrictAgainstBeta) {
  setup s = setupFromFen("3qk3/8/8/8/8/8/8/3RK3 b - - 0 1");
  evalData data = fullEvalData(s.board);
  const move m = moveFromText("d8d4", s);
  int score = 0;
  fillStackMarks();
  tacticaleval(&stack(), m, stack().movelist, stack().sortvallist, s.board, 1, -INT_MAX, -3701, 'W', &score, nullptr,
               &data);
  EXPECT_EQ(score, -3700);
  EXPECT_TRUE(stackMarksIntact());
  tacticaleval(&stack(), m, stack().movelist, stack().sortvallist, s.board, 1, -INT_MAX, -3700, 'W', &score, nullptr,
               &data);
  EXPECT_EQ(score, 5150);
  EXPECT_FALSE(stackMarksIntact());
}

// The king left en prise by the move is found by the next side's
// capture generation: the position is illegal.
TEST(TacticalevalIllegal, KingLeftEnPriseIsIllegal) {
  setup s = setupFromFen("3rk3/8/8/8/8/8/8/4K3 w - - 0 1");
  evalData data = fullEvalData(s.board);
  const std::string board = testing_support::boardText(s.board);
  int score = 0;
  tacticaleval(&stack(), moveFromText("e1d1", s), stack().movelist, stack().sortvallist, s.board, -1, -INT_MAX, INT_MAX,
               'W', &score, nullptr, &data);
  EXPECT_EQ(score, ILLEGALVAL);
  EXPECT_EQ(testing_support::boardText(s.board), board);
}

// A call too near the top of the move stack stands pat instead of
// generating; one with just enough room looks at the captures.
TEST(TacticalevalStack, NoRoomMeansStandingPat) {
  setup s = setupFromFen("3qk3/8/8/8/8/8/8/3RK3 b - - 0 1");
  evalData data = fullEvalData(s.board);
  const std::string board = testing_support::boardText(s.board);
  const move m = moveFromText("d8d4", s);
  const int lastWithRoom = MOVE_STACK_SIZE - MOVE_STACK_HEADROOM;
  int score = 0;
  tacticaleval(&stack(), m, stack().movelist + lastWithRoom + 1, stack().sortvallist + lastWithRoom + 1, s.board, 1,
               -INT_MAX, INT_MAX, 'W', &score, nullptr, &data);
  EXPECT_EQ(score, -3700);
  EXPECT_EQ(testing_support::boardText(s.board), board);
  tacticaleval(&stack(), m, stack().movelist + lastWithRoom, stack().sortvallist + lastWithRoom, s.board, 1, -INT_MAX,
               INT_MAX, 'W', &score, nullptr, &data);
  EXPECT_EQ(score, 5150);
  EXPECT_EQ(testing_support::boardText(s.board), board);
}

}  // namespace
}  // namespace engine
