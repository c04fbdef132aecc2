// The static evaluation: the king-capture test of bare endings, the ending
// and fifty-move rules, the castling bonus, and the exit on a board
// without a king.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "eval/evaluate.h"
#include "rules/check.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::fullEvalData;
using testing_support::setup;
using testing_support::setupFromFen;

// ---------------------------------------------------------------------------
// analyzeBoardControl

struct ControlCase {
  const char* name;
  const char* fen;
  char side;  // colour to move
  int kingCanBeTaken;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name << " [" << c.fen << "] " << c.side; }

// clang-format off
const ControlCase kControlCases[] = {
    {"RookOnOpenFileWhiteToMove", "4k3/8/8/8/8/8/8/K3R3 w - -", 'W', 1},
    {"RookOnOpenFileBlackToMove", "4k3/8/8/8/8/8/8/K3R3 b - -", 'B', 0},
    {"RookBehindOwnPawn", "4k3/8/8/8/8/8/4P3/K3R3 w - -", 'W', 0},
    {"AdjacentKingsWhite", "8/8/8/8/3kK3/8/8/8 w - -", 'W', 1},
    {"AdjacentKingsBlack", "8/8/8/8/3kK3/8/8/8 b - -", 'B', 1},
    {"KnightBlocksBishopDiagonal", "4k3/8/2n5/1B6/8/8/8/K7 w - -", 'W', 0},
    {"BishopOnOpenDiagonal", "4k3/8/8/1B6/8/8/8/K7 w - -", 'W', 1},
    {"PawnTakesDiagonally", "4k3/3P4/8/8/8/8/8/K7 w - -", 'W', 1},
    {"PawnDoesNotTakeStraightAhead", "3k4/3P4/8/8/8/8/8/K7 w - -", 'W', 0},
    {"BlackPawnTakesDownward", "7k/8/8/8/8/8/3p4/4K3 b - -", 'B', 1},
    {"BlackPawnDoesNotTakeUpward", "7k/8/8/8/8/4K3/3p4/8 b - -", 'B', 0},
    {"KnightJump", "4k3/8/3N4/8/8/8/8/K7 w - -", 'W', 1},
    {"BlackQueenAlongRank", "8/8/8/8/8/8/8/K5qk b - -", 'B', 1},
    {"BlackQueenBlockedByWhitePiece", "8/8/8/8/8/8/8/KN4qk b - -", 'B', 0},
    {"OnlyTheSideToMoveAttacks", "4k3/8/8/8/8/8/8/K3r3 w - -", 'W', 0},
};
// clang-format on

class AnalyzeBoardControl : public testing::TestWithParam<ControlCase> {};

TEST_P(AnalyzeBoardControl, TellsWhetherTheEnemyKingCanBeTaken) {
  const ControlCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const std::string before(s.board, 64);
  const int result = analyzeBoardControl(s.board, c.side);
  if (c.kingCanBeTaken) {
    EXPECT_EQ(result, ILLEGALVAL);
  } else {
    EXPECT_NE(result, ILLEGALVAL);
  }
  EXPECT_EQ(std::string(s.board, 64), before);
}

// The same answer as asking whether the other colour stands in check.
TEST_P(AnalyzeBoardControl, AgreesWithTheCheckTest) {
  const ControlCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const char other = c.side == 'W' ? 'B' : 'W';
  EXPECT_EQ(analyzeBoardControl(s.board, c.side) == ILLEGALVAL, inCheckWrapper(other, s.board) == 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalyzeBoardControl, testing::ValuesIn(kControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// evaluate: every value below is worked out by hand from the piece values
// and the placement tables.

constexpr int KEEP_RIGHTS = -1;  // castling rights as the FEN gives them

struct EvalCase {
  const char* name;
  const char* fen;
  char engineSide;
  int turn;
  std::array<int, 4> castle;  // {KEEP_RIGHTS, ...}: keep the FEN's rights
  int expected;
};

void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << c.name << " [" << c.fen << "] engine " << c.engineSide << " turn " << c.turn;
}

// clang-format off
const EvalCase kEvalCases[] = {
    // Both castling bonuses cancel in the initial position.
    {"InitialPositionWhite", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 'W', 1,
     {KEEP_RIGHTS, 0, 0, 0}, 0},
    {"InitialPositionBlack", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 'B', -1,
     {KEEP_RIGHTS, 0, 0, 0}, 0},
    // White has castled: king g1 +100, black king e8 +150, pawns cancel,
    // rooks 0 in the opening phase: placement 250; Black keeps its rights.
    {"WhiteCastledWhiteEngine", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 w kq - 0 1", 'W', 1,
     {KEEP_RIGHTS, 0, 0, 0}, 250 - 150},
    {"WhiteCastledBlackEngine", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 w kq - 0 1", 'B', -1,
     {KEEP_RIGHTS, 0, 0, 0}, -(250 - 150)},
    // Queen 8800 + 50 in the endgame phase, kings on e1 and e8 score 0.
    {"FiftyMoveCount99IsScored", "4k3/8/8/8/8/8/8/3QK3 w - - 99 1", 'W', 1, {KEEP_RIGHTS, 0, 0, 0}, 8850},
    {"FiftyMoveCount100IsADraw", "4k3/8/8/8/8/8/8/3QK3 w - - 100 1", 'W', 1, {KEEP_RIGHTS, 0, 0, 0}, 0},
    {"FiftyMoveCount100IsADrawForBlack", "4k3/8/8/8/8/8/8/3QK3 w - - 100 1", 'B', -1,
     {KEEP_RIGHTS, 0, 0, 0}, 0},
    // White to move with the black king attacked: Black has just left it en prise.
    {"FiftyMoveCount100WithKingLeftAttacked", "4k3/8/8/8/8/8/8/K3R3 w - - 100 1", 'W', 1,
     {KEEP_RIGHTS, 0, 0, 0}, ILLEGALVAL},
    {"KingAndKnightAgainstKing", "4k3/8/8/8/8/8/8/3NK3 w - - 0 1", 'W', 1, {KEEP_RIGHTS, 0, 0, 0}, 0},
    {"KingAndBishopAgainstKing", "4k3/8/8/8/8/8/8/2B1K3 b - - 0 1", 'B', 1, {KEEP_RIGHTS, 0, 0, 0}, 0},
    // 5100 + 50 for the rook, white king d4 +150, black king b7 -50.
    {"KingAndRookAgainstKingWhite", "8/1k6/8/8/3K4/8/8/7R w - - 0 1", 'W', 1, {KEEP_RIGHTS, 0, 0, 0}, 5250},
    {"KingAndRookAgainstKingBlack", "8/1k6/8/8/3K4/8/8/7R w - - 0 1", 'B', -1, {KEEP_RIGHTS, 0, 0, 0},
     -5250},
    // Material 2330 for White, but only Black has a pawn.
    {"BishopAgainstPawnWhite", "4k3/8/8/8/8/3p4/8/2B1K3 w - - 0 1", 'W', 1, {KEEP_RIGHTS, 0, 0, 0}, -200},
    {"BishopAgainstPawnBlack", "4k3/8/8/8/8/3p4/8/2B1K3 w - - 0 1", 'B', -1, {KEEP_RIGHTS, 0, 0, 0}, 200},
    // Material -2200, only White has a pawn.
    {"PawnAgainstKnightWhite", "4k3/8/8/2n5/8/8/4P3/4K3 w - - 0 1", 'W', 1, {KEEP_RIGHTS, 0, 0, 0}, 200},
    {"PawnAgainstKnightBlack", "4k3/8/8/2n5/8/8/4P3/4K3 w - - 0 1", 'B', -1, {KEEP_RIGHTS, 0, 0, 0}, -200},
    // The castling bonus still applies to the replaced score.
    {"PawnAgainstKnightWithWhiteRight", "4k3/8/8/2n5/8/8/4P3/4K3 w - - 0 1", 'W', 1, {0, 1, 0, 0}, 350},
    {"PawnAgainstKnightWithBlackRight", "4k3/8/8/2n5/8/8/4P3/4K3 w - - 0 1", 'W', 1, {0, 0, 1, 0}, 50},
    // Pawnless and below mating material with the side to move able to take the king.
    {"BareBishopGivesCheckWhiteToMove", "4k3/8/8/1B6/8/8/8/K7 w - - 0 1", 'W', 1, {KEEP_RIGHTS, 0, 0, 0},
     ILLEGALVAL},
    {"BareBishopGivesCheckBlackEngine", "4k3/8/8/1B6/8/8/8/K7 w - - 0 1", 'B', -1, {KEEP_RIGHTS, 0, 0, 0},
     ILLEGALVAL},
    {"BareBishopGivesCheckBlackToMove", "4k3/8/8/1B6/8/8/8/K7 b - - 0 1", 'B', 1, {KEEP_RIGHTS, 0, 0, 0}, 0},
};
// clang-format on

move lastMoveFor(const EvalCase& c, const setup& s) {
  move last = s.lastMove;
  if (c.castle[0] != KEEP_RIGHTS) {
    for (int i = 0; i < 4; ++i) last.castle[i] = c.castle[i];
  }
  return last;
}

class Evaluate : public testing::TestWithParam<EvalCase> {};

TEST_P(Evaluate, WithASummary) {
  const EvalCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const evalData data = fullEvalData(s.board);
  const std::string before(s.board, 64);
  EXPECT_EQ(evaluate(s.board, c.engineSide, lastMoveFor(c, s), c.turn, &data), c.expected);
  EXPECT_EQ(std::string(s.board, 64), before);
}

TEST_P(Evaluate, FromTheBoardAlone) {
  const EvalCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(evaluate(s.board, c.engineSide, lastMoveFor(c, s), c.turn, nullptr), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Evaluate, testing::ValuesIn(kEvalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a summary the sums come from it, not from the board.
TEST(EvaluateSummary, SumsAreReadFromTheSummary) {
  const setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  evalData data = fullEvalData(s.board);
  data.material = 700;
  data.placement = -40;
  EXPECT_EQ(evaluate(s.board, 'W', s.lastMove, 1, &data), 660);
  EXPECT_EQ(evaluate(s.board, 'B', s.lastMove, -1, &data), -660);
}

// With a summary the fifty-move test uses its king squares: here they say
// the black king stands on e8, in the rook's file, while the board has it on h8.
TEST(EvaluateSummary, FiftyMoveTestUsesTheSummaryKings) {
  const setup s = setupFromFen("7k/8/8/8/8/8/8/K3R3 w - - 100 1");
  evalData data = fullEvalData(s.board);
  EXPECT_EQ(evaluate(s.board, 'W', s.lastMove, 1, &data), 0);
  data.blackKingFile = 4;
  data.blackKingRank = 7;
  EXPECT_EQ(evaluate(s.board, 'W', s.lastMove, 1, &data), ILLEGALVAL);
}

// ---------------------------------------------------------------------------
// A board without a king, evaluated without a summary, is no position: its
// king has been captured. Nothing is printed and the program goes on.

TEST(EvaluateWithoutSummary, AMissingKingIsAnIllegalPosition) {
  for (const char* fen : {"8/8/8/8/8/8/8/R3K3 w - - 0 1", "4k3/8/8/8/8/8/8/R7 b - - 0 1"}) {
    const setup s = setupFromFen(fen);
    int value = 0;
    EXPECT_EQ(testing_support::captureOutput([&] { value = evaluate(s.board, 'W', s.lastMove, 1, nullptr); }), "")
        << fen;
    EXPECT_EQ(value, ILLEGALVAL) << fen;
  }
}

}  // namespace
}  // namespace engine
