// Legality of a given move: the piece rules, castling conditions, en passant
// timing, pins, off-board coordinates and unknown pieces.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rules/legality.h"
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

// A candidate move and the verdict isLegal must give, 1 or 0. Moves are written as origin and
// target squares, with a fifth letter for a promotion, as in a7a8n. Many rows come in pairs that
// change one condition: a rook on b8 attacking b1 leaves e1c1 legal, because the king crosses only
// d1 and c1, while a knight standing on b1 blocks the rook and makes it 0.
struct LegalityCase {
  const char* name;
  const char* fen;
  const char* played;  // moves made before the candidate
  const char* moveText;
  int expected;
};
// Without this overload GoogleTest would print the bytes of the struct, pointers included, when a
// row fails.
void PrintTo(const LegalityCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const LegalityCase kLegalityCases[] = {
    {"PawnSingleStep", kInitialFen, "", "e2e3", 1},
    {"PawnDoubleStep", kInitialFen, "", "e2e4", 1},
    {"KnightJump", kInitialFen, "", "g1f3", 1},
    {"PawnThreeSquares", kInitialFen, "", "e2e5", 0},
    {"BlackPawnWithWhiteToMove", kInitialFen, "", "e7e5", 0},
    {"KnightOntoOwnPawn", kInitialFen, "", "g1e2", 0},
    {"BishopBlockedByOwnPawn", kInitialFen, "", "f1c4", 0},
    {"RookBlockedByOwnPawn", kInitialFen, "", "a1a3", 0},
    {"EmptyOrigin", kInitialFen, "", "e4e5", 0},
    {"KnightStraightMove", kInitialFen, "", "g1g3", 0},
    {"WhitePawnWithBlackToMove", kInitialFen, "e2e4", "d2d4", 0},
    {"BlackDoubleStep", kInitialFen, "e2e4", "e7e5", 1},
    {"PawnBackwards", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "", "e4e3", 0},
    {"PawnCannotCaptureForward", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "", "e2e3", 0},
    {"DoubleStepOverAPiece", "4k3/8/8/8/8/4N3/4P3/4K3 w - - 0 1", "", "e2e4", 0},
    {"DoubleStepOntoAPiece", "4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", "", "e2e4", 0},
    {"DoubleStepFromThirdRank", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "", "e3e5", 0},
    {"PawnCapturesDiagonally", "4k3/8/3n4/4P3/8/8/8/4K3 w - - 0 1", "", "e5d6", 1},
    {"PawnDiagonalOntoEmptySquare", "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", "", "e5d6", 0},
    {"EnPassantFromSetUpSquare", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "", "e5d6", 1},
    {"EnPassantRightAfterDoubleStep", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "e5d6", 1},
    {"EnPassantOneMoveTooLate", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5 e1e2 e8e7", "e5d6", 0},
    {"EnPassantAfterSingleStep", "4k3/8/3p4/4P3/8/8/8/4K3 b - - 0 1", "d6d5", "e5d6", 0},
    {"EnPassantOnTheWrongFile", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "", "e5f6", 0},
    {"BlackEnPassant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "", "e4d3", 1},
    {"PromotionToAnyPiece", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7a8n", 1},
    {"BishopAlongDiagonal", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "", "c1h6", 1},
    {"BishopOffDiagonal", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "", "c1c4", 0},
    {"RookAlongFile", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "", "a1a8", 1},
    {"RookOffLine", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "", "a1b2", 0},
    {"RookThroughTheKing", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "", "a1f1", 0},
    {"QueenLikeARook", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "", "a1a7", 1},
    {"QueenLikeABishop", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "", "a1g7", 1},
    {"QueenBlockedOnDiagonal", "4k3/8/8/8/8/8/1P6/Q3K3 w - - 0 1", "", "a1g7", 0},
    {"QueenLikeAKnight", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "", "a1b3", 0},
    {"CastleKingside", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "", "e1g1", 1},
    {"CastleKingsideThroughAttackedF1", "4k3/8/b7/8/8/8/8/4K2R w K - 0 1", "", "e1g1", 0},
    {"CastleKingsideOntoAttackedG1", "4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", "", "e1g1", 0},
    {"CastleKingsideOutOfCheck", "4k3/8/8/4r3/8/8/8/4K2R w K - 0 1", "", "e1g1", 0},
    {"CastleKingsideWithoutTheRight", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", "", "e1g1", 0},
    {"CastleKingsideOverABishop", "4k3/8/8/8/8/8/8/4KB1R w K - 0 1", "", "e1g1", 0},
    {"CastleKingsideAfterTheRookWentAndCameBack", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h2 e8d8 h2h1 d8e8",
     "e1g1", 0},
    {"CastleQueenside", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "", "e1c1", 1},
    {"CastleQueensideWithB1Attacked", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "", "e1c1", 1},
    {"CastleQueensideWithAPieceOnB1", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "", "e1c1", 0},
    {"CastleQueensideThroughAttackedD1", "3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", "", "e1c1", 0},
    {"CastleQueensideOntoAttackedC1", "2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "", "e1c1", 0},
    {"BlackCastlesKingside", "4k2r/8/8/8/8/8/8/4K3 b k - 0 1", "", "e8g8", 1},
    {"BlackCastlesKingsideThroughAttackedF8", "4k2r/8/8/8/8/8/8/4KR2 b k - 0 1", "", "e8g8", 0},
    {"BlackCastlesQueenside", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "", "e8c8", 1},
    {"KingTwoSquaresUpIsNoCastling", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", "e1e3", 0},
    {"PinnedBishopLeavesTheFile", "4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", "", "e2d3", 0},
    {"PinnedRookStaysOnTheFile", "4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", "", "e2e6", 1},
    {"KingNextToTheOtherKing", "8/8/4k3/8/4K3/8/8/8 w - - 0 1", "", "e4e5", 0},
    {"KingStepsAway", "8/8/4k3/8/4K3/8/8/8 w - - 0 1", "", "e4e3", 1},
    {"MoveThatIgnoresCheck", "4k3/8/8/4r3/8/8/P7/4K3 w - - 0 1", "", "a2a3", 0},
    {"EnPassantThatExposesTheKing", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "", "e5d6", 0},
};
// clang-format on

class IsLegal : public testing::TestWithParam<LegalityCase> {};

// The played moves matter through what they leave behind as well as through the board. After h1h2
// e8d8 h2h1 d8e8 every piece is back on its square, yet e1g1 must be 0 because the right to castle
// is gone. After d7d5 e1e2 e8e7 the pawns still stand side by side, but the double step is no
// longer the last move, so e5d6 is 0.
TEST_P(IsLegal, JudgesTheMoveAndRestoresTheBoard) {
  const LegalityCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  playMoves(s, c.played);
  const std::string before = boardText(s.board);
  // Built from s only once the played moves are on the board, so the candidate belongs to the
  // position in which it is judged.
  const move candidate = moveFromText(c.moveText, s);
  // No side is passed, yet a move of the wrong colour must give 0, as e7e5 does in the initial
  // position. The king's safety has to be judged after the whole move: in the last row e5d6 takes
  // both pawns off the fifth rank, which opens it between the rook on h5 and the king on a5.
  EXPECT_EQ(isLegal(candidate, s.board, s.lastMove), c.expected);
  // Holds for refused moves too: a trial that ends in check must be undone just like one that
  // succeeds.
  EXPECT_EQ(boardText(s.board), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsLegal, testing::ValuesIn(kLegalityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Coordinates count from 0 to 7, so each row has at least one value outside the board. Squares are
// stored at file * 8 + rank, and a bad pair can still give an index inside the array: file 4, rank
// 8 gives 40, which is f1, and file 5, rank -1 gives 39, which is e8. File and rank therefore have
// to be tested separately, not through the index.
struct OffBoardCase {
  const char* name;
  int fromFile, fromRank, toFile, toRank;
};
void PrintTo(const OffBoardCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const OffBoardCase kOffBoardCases[] = {
    {"TargetFileEight", 4, 1, 8, 3},     {"TargetRankMinusOne", 6, 0, 5, -1},
    {"OriginFileMinusOne", -1, 1, 0, 2}, {"OriginRankEight", 4, 8, 4, 3},
    {"TargetFarAway", 4, 1, 4, 1000},    {"OriginFarBelow", -1000, 0, 0, 0},
};
// clang-format on

class IsLegalOffBoard : public testing::TestWithParam<OffBoardCase> {};

TEST_P(IsLegalOffBoard, IsRefused) {
  const OffBoardCase& c = GetParam();
  setup s = setupFromFen(kInitialFen);
  const std::string before = boardText(s.board);
  // Starts from a move that is legal here, so its remaining fields are filled in as usual and the
  // coordinates written over it below are the only reason for a refusal.
  move candidate = moveFromText("e2e4", s);
  candidate.fromFile = c.fromFile;
  candidate.fromRank = c.fromRank;
  candidate.toFile = c.toFile;
  candidate.toRank = c.toRank;
  // The refusal has to come before the board is indexed: target rank 1000 on the e-file would mean
  // element 1032 of a 64-square board.
  EXPECT_EQ(isLegal(candidate, s.board, s.lastMove), 0);
  EXPECT_EQ(boardText(s.board), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsLegalOffBoard, testing::ValuesIn(kOffBoardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no piece rule to apply to '*', the answer depends on the king alone. White's king on e1 is
// not attacked after d4h8, so the move passes.
TEST(IsLegalUnknownPiece, IsJudgedByTheCheckTestAloneAndNothingIsPrinted) {
  setup s = setupFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  // Index 27, written straight into the board because a FEN has no letter for such a piece.
  s.board[3 * 8 + 3] = '*';  // d4
  // Neither verdict, so a call that never stored its answer would fail the comparison below.
  int result = -1;
  // The move is built inside the lambda, so anything printed while reading its text would be
  // caught as well.
  const std::string printed = captureOutput([&] { result = isLegal(moveFromText("d4h8", s), s.board, s.lastMove); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(result, 1);
  // The unknown piece must be back on its origin after the trial, not lost or turned into an empty
  // square.
  EXPECT_EQ(s.board[3 * 8 + 3], '*');
}

// Counterpart of the test above: the same kind of piece, but e2d3 opens the e-file from the rook
// on e8 to the king on e1, so the check test must answer 0.
TEST(IsLegalUnknownPiece, StillRefusedWhenItWasShieldingTheKing) {
  setup s = setupFromFen("4r2k/8/8/8/8/8/8/4K3 w - - 0 1");
  s.board[4 * 8 + 1] = '*';  // e2, between the rook and the king
  int result = -1;
  const std::string printed = captureOutput([&] { result = isLegal(moveFromText("e2d3", s), s.board, s.lastMove); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(result, 0);
}

// One call to a path function. Pairs such as c1h6 and h6c1 walk the same line both ways, since a
// walk that only counts upward would miss a blocker on the way down.
struct PathCase {
  const char* name;
  const char* fen;
  const char* squares;  // origin and target; the path tests ignore what stands on them
  // All three path functions share this signature, which lets one table and one test body cover
  // them.
  int (*test)(move, const char*);
  int expected;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const PathCase kPathCases[] = {
    {"DiagonalBlockedUpward", "4k3/8/8/8/8/4p3/8/2B1K3 w - - 0 1", "c1h6", isClearDiagonal, 0},
    {"DiagonalBlockedDownward", "4k3/8/8/8/8/4p3/8/2B1K3 w - - 0 1", "h6c1", isClearDiagonal, 0},
    {"DiagonalClearUpward", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "c1h6", isClearDiagonal, 1},
    {"DiagonalClearDownward", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "h6c1", isClearDiagonal, 1},
    {"DiagonalNeighbour", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "c1d2", isClearDiagonal, 1},
    {"AntiDiagonalBlocked", "4k3/8/8/8/8/8/1p6/2B1K3 w - - 0 1", "c1a3", isClearDiagonal, 0},
    {"FileBlockedUpward", "4k3/8/8/8/P7/8/8/R3K3 w - - 0 1", "a1a8", isClearFile, 0},
    {"FileBlockedDownward", "4k3/8/8/8/P7/8/8/R3K3 w - - 0 1", "a8a1", isClearFile, 0},
    {"FileClear", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", isClearFile, 1},
    {"RankBlockedRightward", "4k3/8/8/8/8/8/8/R2NK3 w - - 0 1", "a1h1", isClearRank, 0},
    {"RankBlockedLeftward", "4k3/8/8/8/8/8/8/R2NK3 w - - 0 1", "h1a1", isClearRank, 0},
    {"RankClearUpToTheTarget", "4k3/8/8/8/8/8/8/R2NK3 w - - 0 1", "a1d1", isClearRank, 1},
};
// clang-format on

class PathTests : public testing::TestWithParam<PathCase> {};

// Both end squares are left out of the walk. With a knight on d1 and the king on e1, a1d1 is clear
// because the knight is the target, while a1h1 is blocked by it. A neighbouring target such as
// c1d2 has nothing in between and is clear.
TEST_P(PathTests, LookOnlyBetweenOriginAndTarget) {
  const PathCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  // Only the four coordinates are filled in; the other fields stay zero, so the path functions
  // must not depend on them.
  move m{};
  // Letters and digits become numbers from 0: "c1h6" gives file 2, rank 0 and file 7, rank 5.
  m.fromFile = c.squares[0] - 'a';
  m.fromRank = c.squares[1] - '1';
  m.toFile = c.squares[2] - 'a';
  m.toRank = c.squares[3] - '1';
  EXPECT_EQ(c.test(m, s.board), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathTests, testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
