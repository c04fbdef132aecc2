// Check and attack tests on hand-set boards: a king attacked through the
// attack vectors, a square attacked by a colour, a move into check.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "rules/check.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

// Looks up both kings on the board and hands their squares to inCheck, which takes them as
// arguments instead of searching for them. The InCheck cases put the same question to
// inCheckWrapper, which gets only the colour and the board, so both routes have to agree on each
// position. colour names the side whose king is examined.
int inCheckFoundKings(char colour, const char* board) {
  const kingSquares k = findKings(board);
  return inCheck(colour, board, k.whiteKingFile, k.whiteKingRank, k.blackKingFile, k.blackKingRank);
}

// One position and the verdict expected for one of its kings. The cases come in near pairs: a
// black rook on e8 checks the king on e1 over an open file, and the same position with a piece on
// e2 expects 0.
struct CheckCase {
  const char* name;
  const char* fen;
  // The king asked about, which need not be the side to move in fen: AdjacentKingsCheckWhite and
  // AdjacentKingsCheckBlack share one FEN with White to move and differ only here.
  char colour;
  int expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CheckCase. A failing case is then shown by its name and not by the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const CheckCase kCheckCases[] = {
    {"RookOnOpenFile", "k3r3/8/8/8/8/8/8/4K3 w - - 0 1", 'W', 1},
    {"RookBlockedByOwnPawn", "k3r3/8/8/8/8/8/4P3/4K3 w - - 0 1", 'W', 0},
    {"RookBlockedByItsOwnKnight", "k3r3/8/8/8/8/8/4n3/4K3 w - - 0 1", 'W', 0},
    {"OwnRookGivesNoCheck", "k3R3/8/8/8/8/8/8/4K3 w - - 0 1", 'W', 0},
    {"RookAlongTheRank", "k7/8/8/8/8/8/8/r3K3 w - - 0 1", 'W', 1},
    {"QueenOnDiagonal", "k7/8/8/8/7q/8/8/4K3 w - - 0 1", 'W', 1},
    {"QueenDiagonalBlocked", "k7/8/8/8/7q/8/5P2/4K3 w - - 0 1", 'W', 0},
    {"QueenOnFile", "k3q3/8/8/8/8/8/8/4K3 w - - 0 1", 'W', 1},
    {"BishopBehindItsOwnKnight", "k7/8/8/8/7b/6n1/8/4K3 w - - 0 1", 'W', 0},
    {"BishopOnLongDiagonal", "k6b/8/8/8/8/8/8/K7 w - - 0 1", 'W', 1},
    {"KnightJump", "k7/8/8/8/8/5n2/8/4K3 w - - 0 1", 'W', 1},
    {"KnightTooFar", "k7/8/8/8/5n2/8/8/4K3 w - - 0 1", 'W', 0},
    {"BlackPawnOnD5AttacksE4", "k7/8/8/3p4/4K3/8/8/8 w - - 0 1", 'W', 1},
    {"BlackPawnOnF5AttacksE4", "k7/8/8/5p2/4K3/8/8/8 w - - 0 1", 'W', 1},
    {"BlackPawnInFrontGivesNoCheck", "k7/8/8/4p3/4K3/8/8/8 w - - 0 1", 'W', 0},
    {"BlackPawnBehindGivesNoCheck", "k7/8/8/8/4K3/3p4/8/8 w - - 0 1", 'W', 0},
    {"BlackPawnOnSeventhAttacksKingOnSixth", "k7/3p4/4K3/8/8/8/8/8 w - - 0 1", 'W', 1},
    {"WhitePawnOnSecondAttacksKingOnThird", "8/8/8/8/8/4k3/3P4/K7 b - - 0 1", 'B', 1},
    {"WhitePawnOnD4AttacksE5", "8/8/8/4k3/3P4/8/8/K7 b - - 0 1", 'B', 1},
    {"WhitePawnBehindGivesNoCheck", "8/8/3P4/4k3/8/8/8/K7 b - - 0 1", 'B', 0},
    {"WhitePawnOnEdgeFileAttacksB5", "8/8/8/1k6/P7/8/8/7K b - - 0 1", 'B', 1},
    {"AdjacentKingsCheckWhite", "8/8/8/4k3/4K3/8/8/8 w - - 0 1", 'W', 1},
    {"AdjacentKingsCheckBlack", "8/8/8/4k3/4K3/8/8/8 w - - 0 1", 'B', 1},
    {"KingsDiagonallyAdjacent", "8/8/8/5k2/4K3/8/8/8 w - - 0 1", 'B', 1},
    {"KingsTwoApart", "8/8/4k3/8/4K3/8/8/8 w - - 0 1", 'W', 0},
    {"BlackKingAttackedByRook", "4k3/8/8/8/8/8/8/K3R3 b - - 0 1", 'B', 1},
    {"WhiteKingSafeWhileBlackIsChecked", "4k3/8/8/8/8/8/8/K3R3 b - - 0 1", 'W', 0},
};
// clang-format on

class InCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(InCheck, SeesAttacksOnTheKing) {
  const CheckCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(inCheckFoundKings(c.colour, s.board), c.expected);
  // Both expectations are non-fatal, so one failing run shows whether one route or both gave the
  // wrong answer.
  EXPECT_EQ(inCheckWrapper(c.colour, s.board), c.expected);
}

// The generator turns the name field into the last part of the test name, as in
// Cases/InCheck.SeesAttacksOnTheKing/RookOnOpenFile. GoogleTest accepts only letters, digits and
// underscores there, and two cases of one suite may not share a name.
INSTANTIATE_TEST_SUITE_P(Cases, InCheck, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The four numbers are the white king's file and rank and then the black king's, counted from 0,
// so 0, 7 is the black king on a8. The board stays the same in both calls and only the claimed
// white square changes, which shows that a caller with outdated king squares gets an answer about
// the wrong square.
TEST(InCheckSquares, KingSquaresComeFromTheCaller) {
  const setup s = setupFromFen("k3r3/8/8/8/8/8/8/4K3 w - - 0 1");
  // The rook attacks e1; told that the white king stands on b1, inCheck believes it.
  EXPECT_EQ(inCheck('W', s.board, 1, 0, 0, 7), 0);
  // Told that it stands on e4 with nothing of its own on e1, the rook still reaches it.
  EXPECT_EQ(inCheck('W', s.board, 4, 3, 0, 7), 1);
}

// Asks whether one side attacks a square, whatever stands on it: the bishop on a6 reaches f1
// through b5, c4, d3 and e2 both when f1 is empty and when a white bishop is there.
// RookStopsAtTheKing expects 0 for f1 with the rook on a1 and the king on e1, so a king shields
// the squares behind it.
struct AttackCase {
  const char* name;
  const char* fen;
  char attacker;  // 'B': whiteIsPinned, 'W': blackIsPinned
  const char* squareText;
  int expected;
};
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const AttackCase kAttackCases[] = {
    {"BishopSeesEmptyF1", "4k3/8/b7/8/8/8/8/4K3 w - - 0 1", 'B', "f1", 1},
    {"BishopSeesF1HoldingAWhitePiece", "4k3/8/b7/8/8/8/8/4KB2 w - - 0 1", 'B', "f1", 1},
    {"BishopBlockedOnD3", "4k3/8/b7/8/8/3P4/8/4K3 w - - 0 1", 'B', "f1", 0},
    {"BishopBlockedByBlackPieceOnC4", "4k3/8/b7/8/2n5/8/8/4K3 w - - 0 1", 'B', "f1", 0},
    {"KnightAttacksD1", "4k3/8/8/8/8/2n5/8/4K3 w - - 0 1", 'B', "d1", 1},
    {"BlackPawnAttacksDiagonally", "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 'B', "c1", 1},
    {"BlackPawnDoesNotAttackForward", "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 'B', "d1", 0},
    {"RookAttacksAlongRank", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 'B', "d1", 1},
    {"RookStopsAtTheKing", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 'B', "f1", 0},
    {"WhitePiecesDoNotCountForBlack", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 'B', "d1", 0},
    {"BlackKingAttacksNeighbour", "8/8/8/8/8/8/3k4/7K w - - 0 1", 'B', "c1", 1},
    {"WhiteKnightAttacksG8", "4k3/8/5N2/8/8/8/8/4K3 b - - 0 1", 'W', "g8", 1},
    {"WhitePawnAttacksD8", "4k3/2P5/8/8/8/8/8/4K3 b - - 0 1", 'W', "d8", 1},
    {"WhiteQueenAttacksC8", "4k3/8/8/8/8/8/8/2Q1K3 b - - 0 1", 'W', "c8", 1},
    {"NothingWhiteReachesF8", "4k3/8/8/8/8/8/8/2Q1K3 b - - 0 1", 'W', "f8", 0},
};
// clang-format on

class SquareAttacked : public testing::TestWithParam<AttackCase> {};

TEST_P(SquareAttacked, ByTheGivenColour) {
  const AttackCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  // Letters and digits become numbers from 0 to 7: "f1" gives file 5 and rank 0.
  const int file = c.squareText[0] - 'a', rank = c.squareText[1] - '1';
  // Despite their names, the two functions are used here as attack tests on a square:
  // whiteIsPinned looks for black attackers, blackIsPinned for white ones.
  const int result = c.attacker == 'B' ? whiteIsPinned(file, rank, s.board) : blackIsPinned(file, rank, s.board);
  EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SquareAttacked, testing::ValuesIn(kAttackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A move and whether it leaves the mover's own king attacked. KingStepsAlongTheRooksRank shows why
// the position after the move counts: with the rook on d1, f1 is shielded while the king stands on
// e1 and becomes attacked once it has left.
struct IntoCheckCase {
  const char* name;
  const char* fen;
  const char* moveText;
  int expected;
};
void PrintTo(const IntoCheckCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const IntoCheckCase kIntoCheckCases[] = {
    {"KingStepsNextToKing", "8/8/4k3/8/4K3/8/8/8 w - - 0 1", "e4e5", 1},
    {"KingStepsAway", "8/8/4k3/8/4K3/8/8/8 w - - 0 1", "e4e3", 0},
    {"KingStepsAlongTheRooksRank", "4k3/8/8/8/8/8/8/3rK3 w - - 0 1", "e1f1", 1},
    {"KingTakesUndefendedRook", "4k3/8/8/8/8/8/8/3rK3 w - - 0 1", "e1d1", 0},
    {"PinnedBishopLeavesTheFile", "4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", 1},
    {"BlockerStaysOnTheFile", "4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", 0},
    {"BlackKingIntoPawnAttack", "8/8/4k3/8/3P4/8/8/K7 b - - 0 1", "e6e5", 1},
    {"EnPassantOpensTheRank", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "e5d6", 1},
};
// clang-format on

class IsMoveIntoCheck : public testing::TestWithParam<IntoCheckCase> {};

// EnPassantOpensTheRank needs the captured pawn gone as well as the capturing one. The king on a5
// and the rook on h5 have only the pawns on d5 and e5 between them, and e5d6 takes both off the
// rank.
TEST_P(IsMoveIntoCheck, TestsTheMoversKingAndRestoresTheBoard) {
  const IntoCheckCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const std::string before = boardText(s.board);
  // The squares are read before the move, so for e4e5 the white king is still recorded on e4. The
  // expected 1 holds only if the king is tested on its new square, next to the black king on e6.
  const kingSquares k = findKings(s.board);
  const move m = moveFromText(c.moveText, s);
  EXPECT_EQ(isMoveIntoCheck(s.board, m, s.side, k), c.expected);
  // Catches a trial move that was not fully taken back, even when the verdict above is right.
  EXPECT_EQ(boardText(s.board), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsMoveIntoCheck, testing::ValuesIn(kIntoCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The squares where another piece than the king can end a check, named in
// algebraic notation; "all" when there is no check, "" in double check.
struct EndingCase {
  const char* name;
  const char* fen;
  // The side whose king may be in check; the checking pieces belong to the other side.
  char colour;
  // Has to follow the order in which the test lists squares, by file and then by rank with single
  // spaces, because the comparison is on plain text.
  const char* squares;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const EndingCase kEndingCases[] = {
    {"RookOnFileLineToTheKing", "k3r3/8/8/8/8/8/8/4K3 w - - 0 1", 'W', "e2 e3 e4 e5 e6 e7 e8"},
    {"AdjacentQueen", "k7/8/8/8/8/8/3q4/4K3 w - - 0 1", 'W', "d2"},
    {"BishopOnDiagonal", "k7/8/8/8/7b/8/8/4K3 w - - 0 1", 'W', "f2 g3 h4"},
    {"Knight", "k7/8/8/8/8/5n2/8/4K3 w - - 0 1", 'W', "f3"},
    {"BlackPawn", "k7/8/8/3p4/4K3/8/8/8 w - - 0 1", 'W', "d5"},
    {"WhitePawnChecksBlack", "8/8/8/4k3/3P4/8/8/K7 b - - 0 1", 'B', "d4"},
    {"RookAndKnightDoubleCheck", "k3r3/8/8/8/8/3n4/8/4K3 w - - 0 1", 'W', ""},
    {"RookAndBishopDoubleCheck", "k3r3/8/8/8/7b/8/8/4K3 w - - 0 1", 'W', ""},
    {"BlockedRookIsNoCheck", "k3r3/8/8/8/8/8/4N3/4K3 w - - 0 1", 'W', "all"},
    {"OwnRookIsNoCheck", "k3R3/8/8/8/8/8/8/4K3 w - - 0 1", 'W', "all"},
};
// clang-format on

class CheckEnding : public testing::TestWithParam<EndingCase> {};

// Turns the returned bit mask into text, so that a failure shows squares instead of a 64-bit
// number.
TEST_P(CheckEnding, NamesTheCheckerAndTheSquaresBetween) {
  const EndingCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const kingSquares k = findKings(s.board);
  // Squares are numbered file * 8 + rank, so the king on e1 is 4 * 8 + 0 = 32.
  const int king = c.colour == 'W' ? k.whiteKingFile * 8 + k.whiteKingRank : k.blackKingFile * 8 + k.blackKingRank;
  // The last argument is true when the black king is the one examined.
  const std::uint64_t got = checkEndingSquares(king, s.board, c.colour != 'W');
  std::string named;
  // All bits set means that there is no check and no square is ruled out. It has to be caught
  // before the loop, which would otherwise spell out all 64 squares. An empty mask needs no such
  // branch: the loop adds nothing and named stays "", the text for a double check.
  if (got == ~std::uint64_t{0}) {
    named = "all";
  } else {
    for (int square = 0; square < 64; ++square) {
      if ((got >> square) & 1) {
        if (!named.empty()) named += ' ';
        // Undoes the numbering: bit 59 gives 59 / 8 = 7 and 59 % 8 = 3, which is h4. For
        // BishopOnDiagonal the bits 41, 50 and 59 come out as "f2 g3 h4".
        named += static_cast<char>('a' + square / 8);
        named += static_cast<char>('1' + square % 8);
      }
    }
  }
  EXPECT_EQ(named, c.squares);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckEnding, testing::ValuesIn(kEndingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
