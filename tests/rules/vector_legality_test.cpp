// Screening of vector moves: pawn pushes and captures, en passant timing,
// castling conditions, and the optional king-safety test.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rules/vector_legality.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::captureOutput;
using testing_support::kInitialFen;
using testing_support::moveFromText;
using testing_support::playMoves;
using testing_support::setup;
using testing_support::setupFromFen;

// A candidate for isLegalVector, with checkKingSafety switching on the test of the mover's king.
// Several rows repeat one position with the flag at 0 and at 1: the pinned knight's e2c3 passes
// with 0 and is refused with 1. Castling is stricter, as an attacked e1, f1 or g1 refuses e1g1
// even with the flag at 0.
struct ScreenCase {
  const char* name;
  const char* fen;
  const char* played;
  const char* moveText;
  int checkKingSafety;
  int expected;
};
// Rows that share a position and a move are told apart in failure output by this name.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ScreenCase kScreenCases[] = {
    {"PushOntoEmptySquare", kInitialFen, "", "e2e3", 0, 1},
    {"PushOntoOwnPiece", "4k3/8/8/8/8/4N3/4P3/4K3 w - - 0 1", "", "e2e3", 0, 0},
    {"PushOntoEnemyPiece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "", "e2e3", 0, 0},
    {"CaptureOfEnemyPiece", "4k3/8/8/8/8/3n4/4P3/4K3 w - - 0 1", "", "e2d3", 0, 1},
    {"DiagonalOntoEmptySquare", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "", "e5f6", 0, 0},
    {"EnPassantAfterDoubleStep", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "", "e5d6", 0, 1},
    {"EnPassantAfterPlayedDoubleStep", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "e5d6", 0, 1},
    {"EnPassantAfterSingleStep", "4k3/8/3p4/4P3/8/8/8/4K3 b - - 0 1", "d6d5", "e5d6", 0, 0},
    {"EnPassantOneMoveTooLate", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5 e1e2 e8e7", "e5d6", 0, 0},
    {"BlackPushOntoPiece", "4k3/8/8/8/4p3/4N3/8/4K3 b - - 0 1", "", "e4e3", 0, 0},
    {"BlackCapture", "4k3/8/8/8/4p3/3N4/8/4K3 b - - 0 1", "", "e4d3", 0, 1},
    {"BlackEnPassant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "", "e4d3", 0, 1},
    {"BlackEnPassantAfterPlayedDoubleStep", "4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1", "d2d4", "e4d3", 0, 1},
    {"PawnTakesRookOnLastRank", "2r1k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "", "d7c8", 0, 1},
    {"PawnPushToEmptyLastRank", "2r1k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "", "d7d8", 0, 1},
    {"PawnPushOntoOccupiedLastRank", "3rk3/3P4/8/8/8/8/8/4K3 w - - 0 1", "", "d7d8", 0, 0},
    {"CastleKingside", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "", "e1g1", 0, 1},
    {"CastleKingsideWithSafetyTest", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "", "e1g1", 1, 1},
    {"CastleKingsideInCheck", "4k3/8/8/4r3/8/8/8/4K2R w K - 0 1", "", "e1g1", 0, 0},
    {"CastleKingsideThroughAttackedF1", "4k3/8/b7/8/8/8/8/4K2R w K - 0 1", "", "e1g1", 0, 0},
    {"CastleKingsideOntoAttackedG1", "4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", "", "e1g1", 0, 0},
    {"CastleKingsideWithAPieceOnG1", "4k3/8/8/8/8/8/8/4K1NR w K - 0 1", "", "e1g1", 0, 0},
    {"CastleKingsideWithoutTheRight", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", "", "e1g1", 0, 0},
    {"CastleQueensideWithB1Attacked", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "", "e1c1", 0, 1},
    {"CastleQueensideWithAPieceOnB1", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "", "e1c1", 0, 0},
    {"CastleQueensideThroughAttackedD1", "3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", "", "e1c1", 0, 0},
    {"BlackCastlesKingside", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "", "e8g8", 0, 1},
    {"BlackCastlesQueenside", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "", "e8c8", 0, 1},
    {"BlackCastlesThroughAttackedF8", "r3k2r/8/8/8/8/8/8/5RK1 b kq - 0 1", "", "e8g8", 0, 0},
    {"BlackCastlesAwayFromAttackedF8", "r3k2r/8/8/8/8/8/8/5RK1 b kq - 0 1", "", "e8c8", 1, 1},
    {"KingStepIntoAttackPassesScreening", "5r1k/8/8/8/8/8/8/4K3 w - - 0 1", "", "e1f1", 0, 1},
    {"KingStepIntoAttackFailsSafetyTest", "5r1k/8/8/8/8/8/8/4K3 w - - 0 1", "", "e1f1", 1, 0},
    {"PinnedKnightPassesScreening", "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1", "", "e2c3", 0, 1},
    {"PinnedKnightFailsSafetyTest", "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1", "", "e2c3", 1, 0},
    {"EnPassantOpeningTheRankPassesScreening", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "", "e5d6", 0, 1},
    {"EnPassantOpeningTheRankFailsSafetyTest", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "", "e5d6", 1, 0},
    {"SafeEnPassantPassesSafetyTest", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "", "e5d6", 1, 1},
};
// clang-format on

class IsLegalVector : public testing::TestWithParam<ScreenCase> {};

// The rows cover what a move list for an empty board cannot settle: whether a pawn's target is
// occupied, whether en passant is due, and whether castling is allowed. A king stepping to an
// attacked f1 still gives 1 when the safety test is off, so a caller passing 0 has to deal with
// the king's safety itself.
TEST_P(IsLegalVector, ScreensTheMoveAndRestoresTheBoard) {
  const ScreenCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  playMoves(s, c.played);
  const std::string before = boardText(s.board);
  // Comes after playMoves because the candidate is read against the current position: in the row
  // that plays d7d5 first, e5d6 is an en passant capture only after that move.
  const move candidate = moveFromText(c.moveText, s);
  // The side is an argument of its own here, read from s after the played moves and not taken from
  // the FEN.
  EXPECT_EQ(isLegalVector(candidate, s.board, s.lastMove, s.side, c.checkKingSafety), c.expected);
  // Compared for both values of the flag, so a move made for the safety test must be undone on
  // refusal too.
  EXPECT_EQ(boardText(s.board), before);
}

// Each row is its own test case, so one failing position does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, IsLegalVector, testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The origin e4 is empty in the initial position, so no pawn or castling condition applies and the
// screening answers 1. isLegal gives 0 for the same move, so a 1 from here does not show that a
// piece stands on the origin.
TEST(IsLegalVectorUnknownPiece, IsLetThroughSilently) {
  setup s = setupFromFen(kInitialFen);
  int result = -1;
  // Output is captured around the call because passing silently is part of the expected behaviour.
  const std::string printed =
      captureOutput([&] { result = isLegalVector(moveFromText("e4e5", s), s.board, s.lastMove, 'W', 0); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(result, 1);
}

// 'X' names neither side, so there is no king to test and the flag of 1 has no effect. Both calls
// return 1, each with a different king under attack, which shows that neither king is looked at.
TEST(IsLegalVectorSide, AnotherSideLetterSkipsTheSafetyTest) {
  // The white king is left attacked.
  setup pinned = setupFromFen("4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1");
  // The table refuses this very move with the flag at 1 and White to move; only the side letter
  // differs here.
  EXPECT_EQ(isLegalVector(moveFromText("e2c3", pinned), pinned.board, pinned.lastMove, 'X', 1), 1);
  // The black king stays attacked.
  setup checked = setupFromFen("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1");
  // White's king steps to d1 unharmed while the rook on e2 keeps attacking e8, so only a test of
  // the black king could refuse this move.
  EXPECT_EQ(isLegalVector(moveFromText("e1d1", checked), checked.board, checked.lastMove, 'X', 1), 1);
}

}  // namespace
}  // namespace engine
