// Move generators and ordering values: the order and values of the listed
// moves, the hash move left out, the status codes, check evasions and the
// tactical moves of the quiescence search.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "movegen/generate.h"
#include "movegen/move_stack.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::boardText;
using testing_support::kInitialFen;
using testing_support::setup;
using testing_support::setupFromFen;

// compactMove of "e2e4": one byte per coordinate, origin file on top.
int compactOf(const char* text) {
  // "e2e4" gives 4, 1, 4, 3, packed as 0x04010403. Just the first four characters are read, so
  // anything after them is ignored.
  return ((text[0] - 'a') << 24) | ((text[1] - '1') << 16) | ((text[2] - 'a') << 8) | (text[3] - '1');
}

// compactTarget of a square such as "e8".
int targetOf(const char* square) { return ((square[0] - 'a') << 8) | (square[1] - '1'); }

std::string moveText(const move& m) {
  return {static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank), static_cast<char>('a' + m.toFile),
          static_cast<char>('1' + m.toRank)};
}

std::vector<std::string> movesOnly(const move* moves, int n) {
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i) texts.push_back(moveText(moves[i]));
  return texts;
}

std::vector<std::string> movesWithValues(const move* moves, const int* values, int n) {
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i) texts.push_back(moveText(moves[i]) + "=" + std::to_string(values[i]));
  return texts;
}

// Ordering reads the principal variation of the last search from the
// stack; each test here gets a stack with an empty one.
class WithEmptyPrincipalVariation : public testing::Test {
 protected:
  std::unique_ptr<moveStack> stack_ = std::make_unique<moveStack>();
  // The generators are given no array size, so the room here must cover the longest list. The
  // entries start out unset and have meaning just up to the returned count.
  move moves_[256];
  int values_[256];
};

using Generate = WithEmptyPrincipalVariation;

// clang-format off
const char* const kInitialMoves[] = {
    "a2a3=50", "a2a4=50", "b1a3=0",  "b1c3=10", "b2b3=50", "b2b4=50", "c2c3=60",
    "c2c4=60", "d2d3=60", "d2d4=70", "e2e3=60", "e2e4=70", "f2f3=60", "f2f4=60",
    "g1f3=10", "g1h3=0",  "g2g3=50", "g2g4=50", "h2h3=50", "h2h4=50",
};
// clang-format on

TEST_F(Generate, InitialPositionListsTwentyMovesInSquareOrderWithTheirValues) {
  // Origins are scanned file by file and by rank within a file, which puts b1 ahead of b2. A quiet
  // pawn move is worth 50, plus 10 on the ring around the centre or 20 on its four core squares:
  // h2h3 is 50, d2d3 60, e2e4 70. No listed move lands on e8, the target passed here.
  setup s = setupFromFen(kInitialFen);
  const std::string before = boardText(s.board);
  // Starts at 9 so that a call that writes no status cannot pass for GEN_OK.
  int status = 9;
  const int n = generate(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, targetOf("e8"), 1, stack_.get());
  EXPECT_THAT(movesWithValues(moves_, values_, n), ElementsAreArray(kInitialMoves));
  EXPECT_EQ(status, GEN_OK);
  EXPECT_EQ(boardText(s.board), before);
}

TEST_F(Generate, LeavesTheHashMoveOut) {
  setup s = setupFromFen(kInitialFen);
  std::vector<std::string> expected;
  for (const char* text : kInitialMoves) {
    if (std::string(text).rfind("e2e4", 0) != 0) expected.push_back(text);
  }
  int status = 9;
  const int n =
      generate(s.lastMove, moves_, values_, s.board, 'W', &status, compactOf("e2e4"), targetOf("e8"), 1, stack_.get());
  EXPECT_EQ(n, 19);
  EXPECT_THAT(movesWithValues(moves_, values_, n), ElementsAreArray(expected));
  EXPECT_EQ(status, GEN_OK);
}

// White's only move is Kh1-g2: the bishop is walled in by its own pawns,
// which are blocked and have nothing to take.
constexpr const char* kOnlyKingMove = "k7/8/8/8/8/5p1p/5P1P/6BK w - - 0 1";

// Black's pawns on f3 and h3 guard g2, yet the step is listed: generate does not test whether the
// king ends up attacked.
TEST_F(Generate, SingleMoveIsListed) {
  setup s = setupFromFen(kOnlyKingMove);
  int status = 9;
  const int n = generate(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, targetOf("a8"), 1, stack_.get());
  EXPECT_THAT(movesWithValues(moves_, values_, n), ElementsAre("h1g2=0"));
  EXPECT_EQ(status, GEN_OK);
}

// A count of zero is not enough to tell that a side is stuck. The hash move is left out of the
// list but still counts as a move, so the caller must read the status as well.
TEST_F(Generate, OnlyTheHashMoveGivesNoMovesButStatusZero) {
  setup s = setupFromFen(kOnlyKingMove);
  int status = 9;
  EXPECT_EQ(
      generate(s.lastMove, moves_, values_, s.board, 'W', &status, compactOf("h1g2"), targetOf("a8"), 1, stack_.get()),
      0);
  EXPECT_EQ(status, GEN_OK);
}

// No white piece can move: every piece is walled in by its own men, and the
// pawns are blocked with nothing to take.
constexpr const char* kNothingMoves = "7k/8/8/8/p1p5/P1P1p3/PBP1P3/KBRB4 w - - 0 1";

TEST_F(Generate, NoMoveSetsStatusOne) {
  setup s = setupFromFen(kNothingMoves);
  int status = 9;
  EXPECT_EQ(generate(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, 0, 1, stack_.get()), 0);
  EXPECT_EQ(status, GEN_NO_MOVE);
  status = 9;
  // 0, 0 is White's king on a1 and 7, 7 Black's on h8, file before rank; both have to match the
  // board.
  EXPECT_EQ(
      generateCheckEvasions(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, 0, 0, 0, 7, 7, 1, stack_.get()),
      0);
  EXPECT_EQ(status, GEN_NO_MOVE);
}

// Black's king on e8 stands on the open file of the rook on e1; the knight on
// b1 comes first in square order, so some moves are written before the rook's.
constexpr const char* kKingEnPrise = "4k3/8/8/8/8/8/8/1N2RK2 w - - 0 1";

// An enemy king that can be taken means the move before was illegal. The count is zero even if
// moves were already written to the arrays, so the status is what sets this apart from a position
// without moves.
TEST_F(Generate, KingCaptureReportsAnIllegalPositionFromEveryGenerator) {
  setup s = setupFromFen(kKingEnPrise);
  const std::string before = boardText(s.board);
  int status = 9;
  EXPECT_EQ(generate(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, 0, 1, stack_.get()), 0);
  EXPECT_EQ(status, GEN_KING_CAPTURE);
  status = 9;
  EXPECT_EQ(
      generateCheckEvasions(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, 0, 5, 0, 4, 7, 1, stack_.get()),
      0);
  EXPECT_EQ(status, GEN_KING_CAPTURE);
  status = 9;
  EXPECT_EQ(tacticalgen(s.lastMove, moves_, values_, s.board, 'W', &status), 0);
  EXPECT_EQ(status, GEN_KING_CAPTURE);
  EXPECT_EQ(boardText(s.board), before);
}

// A letter other than the two colours owns no piece, so the result is the same as for a side that
// is completely blocked.
TEST_F(Generate, NoSideLetterListsNothing) {
  setup s = setupFromFen(kInitialFen);
  int status = 9;
  EXPECT_EQ(generate(s.lastMove, moves_, values_, s.board, 'X', &status, NOVAL, 0, 1, stack_.get()), 0);
  EXPECT_EQ(status, GEN_NO_MOVE);
}

TEST_F(Generate, CheckEvasionsFromARookOnTheFile) {
  // The rook on e6 checks the king on e2: take it, block on e4, or step off the file.
  setup s = setupFromFen("7k/8/R3r3/8/8/2N5/4K3/8 w - - 0 1");
  const std::string before = boardText(s.board);
  int status = 9;
  const int n =
      generateCheckEvasions(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, 0, 4, 1, 7, 7, 1, stack_.get());
  // The king's steps to e1 and e3 are missing because they stay on the rook's file. The knight's
  // other jumps and the rook's other moves are dropped since the king would still be attacked
  // after them.
  EXPECT_THAT(movesOnly(moves_, n), ElementsAre("a6e6", "c3e4", "e2d1", "e2d2", "e2d3", "e2f3", "e2f2", "e2f1"));
  EXPECT_EQ(status, GEN_OK);
  EXPECT_EQ(boardText(s.board), before);
}

// The king is not in check here, but the bishop on e2 shields it from the rook on e8. generate
// lists the nine bishop moves; generateCheckEvasions drops them because each would open the file,
// and keeps the four king steps.
TEST_F(Generate, PinnedPieceMovesAreListedButAreNoEvasions) {
  setup s = setupFromFen("4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1");
  int status = 9;
  int n = generate(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, 0, 1, stack_.get());
  EXPECT_THAT(movesOnly(moves_, n), ElementsAre("e1d1", "e1d2", "e1f2", "e1f1", "e2d1", "e2d3", "e2c4", "e2b5", "e2a6",
                                                "e2f3", "e2g4", "e2h5", "e2f1"));
  n = generateCheckEvasions(s.lastMove, moves_, values_, s.board, 'W', &status, NOVAL, 0, 4, 0, 7, 7, 1, stack_.get());
  EXPECT_THAT(movesOnly(moves_, n), ElementsAre("e1d1", "e1d2", "e1f2", "e1f1"));
  EXPECT_EQ(status, GEN_OK);
}

TEST_F(Generate, CheckEvasionsLeaveTheHashMoveOut) {
  setup s = setupFromFen("7k/8/R3r3/8/8/2N5/4K3/8 w - - 0 1");
  int status = 9;
  const int n = generateCheckEvasions(s.lastMove, moves_, values_, s.board, 'W', &status, compactOf("a6e6"), 0, 4, 1, 7,
                                      7, 1, stack_.get());
  EXPECT_THAT(movesOnly(moves_, n), ElementsAre("c3e4", "e2d1", "e2d2", "e2d3", "e2f3", "e2f2", "e2f1"));
}

struct TacticalCase {
  const char* name;
  const char* fen;
  std::vector<std::string> expected;
};
void PrintTo(const TacticalCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const TacticalCase kTacticalCases[] = {
    {"InitialPositionHasNone", kInitialFen, {}},
    {"PawnToSeventhRankButNoDoubleStep", "4k3/8/4P3/8/8/8/4P3/4K3 w - - 0 1", {"e6e7=50"}},
    {"EnPassantIsNotListed", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {}},
    {"PromotionPushThenCapture", "2r4k/3P4/8/8/8/8/8/4K3 w - - 0 1", {"d7d8=50", "d7c8=450"}},
    {"PiecesTakeTheQueen", "4k3/8/8/3q4/8/2N5/8/3QK3 w - - 0 1", {"c3d5=500", "d1d5=400"}},
    {"BlackPawnReachesTheFirstRank", "4k3/8/8/8/8/8/3p4/7K b - - 0 1", {"d2d1=50"}},
    {"BlackPawnReachesTheSecondRank", "4k3/8/8/8/8/3p4/8/7K b - - 0 1", {"d3d2=50"}},
    {"BlackPawnTakesAKnight", "4k3/8/8/4p3/3N4/8/8/7K b - - 0 1", {"e5d4=370"}},
};
// clang-format on

class Tacticalgen : public testing::TestWithParam<TacticalCase> {};

// Knight takes queen on d5 is 500 here, while moveVal gives 520 for the same capture, so no centre
// bonus is included. A pawn push to the last rank or the one before it is worth 50. A capture that
// promotes counts as the capture alone: pawn takes rook on c8 is 450.
TEST_P(Tacticalgen, ListsCapturesAndLateRankPawnMovesOnly) {
  const TacticalCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const std::string before = boardText(s.board);
  move moves[64];
  int values[64];
  // A caller has to preset the status, since finding no move leaves it as it was.
  int status = 7;
  const int n = tacticalgen(s.lastMove, moves, values, s.board, s.side, &status);
  EXPECT_THAT(movesWithValues(moves, values, n), ElementsAreArray(c.expected));
  EXPECT_EQ(status, 7) << "status is written only for a king capture";
  EXPECT_EQ(boardText(s.board), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tacticalgen, testing::ValuesIn(kTacticalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// m{} zeroes the fields not set below, so en passant starts switched off and a test that needs it
// sets it afterwards. "e2e4" becomes files 4 and 4, ranks 1 and 3.
move recordOf(const char* squares, char piece, char captured) {
  move m{};
  m.fromFile = squares[0] - 'a';
  m.fromRank = squares[1] - '1';
  m.toFile = squares[2] - 'a';
  m.toRank = squares[3] - '1';
  m.piece = piece;
  m.captured = captured;
  m.promotion = 'X';
  return m;
}

struct MoveValCase {
  const char* name;
  const char* squares;
  char piece, captured;
  // Packed as by compactOf; NOVAL means there is none.
  int hashMove;
  // Packed as by targetOf. 0 is also the code of a1, and no case with 0 moves there, so it adds
  // nothing.
  int recaptureSquare;
  // 1 when the engine is to move, -1 for the opponent. It does not follow the piece's colour: the
  // same white pawn capture appears with both.
  int turn;
  // Moves alternate, the engine's first, so the engine owns entries 0, 2 and so on and the
  // opponent the entries between.
  std::vector<std::string> principalVariation;
  int pvCount;  // may be smaller than the moves stored
  int expected;
};
void PrintTo(const MoveValCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const MoveValCase kMoveValCases[] = {
    {"HashMoveGetsTheLargestInt", "e2e4", 'P', '-', compactOf("e2e4"), 0, 1, {}, 0, INT_MAX},
    {"KnightToTheRim", "b1a3", 'N', '-', NOVAL, 0, 1, {}, 0, 0},
    {"KnightToTheCentreRing", "b1c3", 'N', '-', NOVAL, 0, 1, {}, 0, 10},
    {"BlackKnightToF6InTheRing", "g8f6", 'n', '-', NOVAL, 0, -1, {}, 0, 10},
    {"PawnToTheCentreCore", "e2e4", 'P', '-', NOVAL, 0, 1, {}, 0, 70},
    {"PawnOutsideTheCentre", "h2h4", 'P', '-', NOVAL, 0, 1, {}, 0, 50},
    {"WhiteCastlesKingside", "e1g1", 'K', '-', NOVAL, 0, 1, {}, 0, 75},
    {"WhiteCastlesQueenside", "e1c1", 'K', '-', NOVAL, 0, 1, {}, 0, 75},
    {"BlackCastlesKingside", "e8g8", 'k', '-', NOVAL, 0, -1, {}, 0, 75},
    {"KingStepE1F1", "e1f1", 'K', '-', NOVAL, 0, 1, {}, 0, 0},
    {"BishopTakesRookOnTheRim", "c1h6", 'B', 'r', NOVAL, 0, 1, {}, 0, 330},
    {"KnightTakesQueenInTheCore", "c3d5", 'N', 'q', NOVAL, 0, 1, {}, 0, 520},
    {"EnPassantCountsAsAQuietPawnMove", "e5d6", 'P', '-', NOVAL, 0, 1, {}, 0, 60},
    {"PromotionCountsAsAPawnMove", "a7a8", 'P', '-', NOVAL, 0, 1, {}, 0, 50},
    {"CapturedKingUsesTheNothingRow", "a1h8", 'Q', 'k', NOVAL, 0, 1, {}, 0, 0},
    {"RecaptureOnA8", "a1a8", 'R', 'r', NOVAL, targetOf("a8"), 1, {}, 0, 470},
    {"PawnTakesQueenWithEveryBonus", "e4d5", 'P', 'q', NOVAL, targetOf("d5"), 1, {"e4d5"}, 1, 900},
    {"EnginePvMoveDoesNotCountForTheOpponent", "e4d5", 'P', 'q', NOVAL, targetOf("d5"), -1, {"e4d5"}, 1, 790},
    {"OpponentPvMoveCountsForTheOpponent", "e4d5", 'P', 'q', NOVAL, targetOf("d5"), -1, {"e2e4", "e4d5"}, 2, 900},
    {"LaterEnginePvMoveCounts", "e4d5", 'P', 'q', NOVAL, targetOf("d5"), 1, {"a2a3", "b7b6", "e4d5"}, 3, 900},
    {"PvMovesBeyondTheCountDoNotCount", "e4d5", 'P', 'q', NOVAL, targetOf("d5"), 1, {"e4d5"}, 0, 790},
};
// clang-format on

class MoveVal : public testing::TestWithParam<MoveValCase> {};

// The bonuses add up. Pawn takes queen on d5 is 600, plus 20 for the core, 170 for landing on the
// recapture square and 110 for the principal variation, 900 in total; without the last it is 790.
// The hash move stands outside the sum and gets INT_MAX, which no other move can exceed.
TEST_P(MoveVal, AddsCentrePrincipalVariationAndRecaptureBonuses) {
  const MoveValCase& c = GetParam();
  const auto stack = std::make_unique<moveStack>();
  for (std::size_t i = 0; i < c.principalVariation.size(); ++i) {
    stack->PVlinecompact[i] = compactOf(c.principalVariation[i].c_str());
  }
  // The packed moves and their count sit in different members, so both have to be set. Entries
  // past the count are ignored: with a count of 0 the stored e4d5 earns no bonus.
  stack->PVline.moveCount = c.pvCount;
  EXPECT_EQ(moveVal(recordOf(c.squares, c.piece, c.captured), c.hashMove, c.recaptureSquare, c.turn, stack.get()),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveVal, testing::ValuesIn(kMoveValCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Capture values by captured piece (rows: nothing, pawn, knight, bishop,
// rook, queen) and moving piece (columns: pawn, knight, bishop, rook, queen, king).
// clang-format off
constexpr int kCaptureTable[6][6] = {
    {50, 0, 0, 0, 0, 0},
    {120, 100, 100, 100, 100, 100},
    {370, 220, 220, 220, 220, 220},
    {380, 230, 230, 230, 230, 230},
    {450, 350, 330, 300, 300, 300},
    {600, 500, 480, 420, 400, 400},
};
// clang-format on

TEST(CaptureVal, FollowsTheTableForEitherColour) {
  // The letter order has to follow the rows and columns of kCaptureTable. The loops stop at 6 and
  // so never reach the terminating zero.
  const char captured[] = "-pnbrq";
  const char movers[] = "pnbrqk";
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      const char blackMover = movers[column];
      const char whiteMover = static_cast<char>(blackMover - 'a' + 'A');
      const char blackVictim = captured[row];
      // '-' is no letter, and the shift to upper case would turn it into another character, so row
      // 0 keeps it for both colours.
      const char whiteVictim = row == 0 ? '-' : static_cast<char>(blackVictim - 'a' + 'A');
      EXPECT_EQ(captureVal(recordOf("d4e5", whiteMover, blackVictim)), kCaptureTable[row][column])
          << whiteMover << " takes " << blackVictim;
      EXPECT_EQ(captureVal(recordOf("d4e5", blackMover, whiteVictim)), kCaptureTable[row][column])
          << blackMover << " takes " << whiteVictim;
    }
  }
}

// moveVal gives 75 for the same castling move, where captureVal gives 0. A captured king has no
// row of its own, so the queen's entry in the nothing row applies, which is 0.
TEST(CaptureVal, HasNoCastlingValueNoBonusAndNoKingRow) {
  EXPECT_EQ(captureVal(recordOf("e1g1", 'K', '-')), 0);
  EXPECT_EQ(captureVal(recordOf("d4e4", 'N', '-')), 0);
  EXPECT_EQ(captureVal(recordOf("d4e5", 'Q', 'k')), 0);
  // An en passant move records '-' as captured, since its target square is empty. It therefore
  // falls in the nothing row: 50 for a pawn, not the 120 of pawn takes pawn.
  move enPassant = recordOf("e5d6", 'P', '-');
  enPassant.enPassant = 1;
  EXPECT_EQ(captureVal(enPassant), 50);
}

}  // namespace
}  // namespace engine
