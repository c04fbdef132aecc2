// Positions read from FEN text: well-formed FEN read field by field,
// and hostile text either refused without a change or read into a sane
// position, never touching memory outside the board or past the line.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "session/setup_position.h"
#include "state/records.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::kInitialFiles;

// Packs the four rights into a std::array so that one EXPECT_EQ compares them by value and prints
// all four on failure; a built-in array can't be compared that way.
std::array<int, 4> castleOf(const move& m) { return {m.castle[0], m.castle[1], m.castle[2], m.castle[3]}; }

struct FenCase {
  const char* name;
  const char* fen;
  char side;
  // Adjacent literals join into one string of 64 characters, indexed file * 8 + rank. In the first
  // case the fifth group, "K--P--pk", starts at index 32, so the pawn at index 35 stands on e4.
  const char* files;           // expected board, file a first, rank 1 up
  // The order is that of move::castle, not of the letters in the FEN: "Kq" expects {0, 1, 1, 0}.
  std::array<int, 4> castle;   // expected rights
  // Files and ranks count from 0. Target e3 with Black to move stands for the step e2e4, hence {4,
  // 1, 4, 3}. With target "-" both ends name the same square: in HalfMoveClock37 White moved last
  // and its first piece from a1 is the king on e1, hence {4, 0, 4, 0}.
  std::array<int, 4> squares;  // expected fromFile, fromRank, toFile, toRank of the last move
  // Comes from the fifth FEN field. The move number after it is not kept here: "37 60" expects 37.
  int fiftyMoveCount;
};
// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter in failure messages, instead of dumping the struct's bytes.
void PrintTo(const FenCase& c, std::ostream* os) { *os << c.name << " {" << c.fen << "}"; }

// Without an en passant square the last move stands on the first piece of
// the side that moved, met file by file from a1.
// clang-format off
const FenCase kFenCases[] = {
    {"WhiteDoubleStepTarget", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 'B',
     "RP----pr" "NP----pn" "BP----pb" "QP----pq" "K--P--pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {4, 1, 4, 3}, 0},
    {"NoTargetBlackToMovePointsAtA1", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 'B',
     "RP----pr" "NP----pn" "BP----pb" "QP----pq" "K--P--pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {0, 0, 0, 0}, 0},
    {"NoTargetWhiteToMovePointsAtFirstBlackPiece", "8/8/8/8/8/2k5/8/4K3 w - - 0 1", 'W',
     "--------" "--------" "--k-----" "--------" "K-------" "--------" "--------" "--------",
     {0, 0, 0, 0}, {2, 2, 2, 2}, 0},
    {"NoTargetWhiteToMoveFindsPawnBeforeRook", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 'W',
     kInitialFiles, {1, 1, 1, 1}, {0, 6, 0, 6}, 0},
    {"BlackDoubleStepTarget", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", 'W',
     "RP----pr" "NP----pn" "BP----pb" "QP--p--q" "K---P-pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {3, 6, 3, 4}, 0},
    {"CastlingWhiteKingsideBlackQueenside", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", 'W',
     "R------r" "--------" "--------" "--------" "K------k" "--------" "--------" "R------r",
     {0, 1, 1, 0}, {0, 7, 0, 7}, 0},
    {"CastlingNone", "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1", 'B',
     "R------r" "--------" "--------" "--------" "K------k" "--------" "--------" "R------r",
     {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
    {"HalfMoveClock37", "4k3/8/8/8/8/8/8/4K1N1 b - - 37 60", 'B',
     "--------" "--------" "--------" "--------" "K------k" "--------" "N-------" "--------",
     {0, 0, 0, 0}, {4, 0, 4, 0}, 37},
    {"HalfMoveClockThreeDigits", "4k3/8/8/8/8/8/8/4K1N1 w - - 120 90", 'W',
     "--------" "--------" "--------" "--------" "K------k" "--------" "N-------" "--------",
     {0, 0, 0, 0}, {4, 7, 4, 7}, 120},
    // A FEN may end after the en passant field: the clock starts at 0.
    {"NoCounters", "4k3/8/8/8/8/8/8/4K1N1 w - -", 'W',
     "--------" "--------" "--------" "--------" "K------k" "--------" "N-------" "--------",
     {0, 0, 0, 0}, {4, 7, 4, 7}, 0},
    {"NoCountersAfterADoubleStep", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", 'W',
     "RP----pr" "NP----pn" "BP----pb" "QP--p--q" "K---P-pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {3, 6, 3, 4}, 0},
};
// clang-format on

class SetUpPosition : public testing::TestWithParam<FenCase> {};

// The outputs are checked first against the table, then against each other, so a record and a side
// that disagree fail even if a table row is wrong in the same way.
TEST_P(SetUpPosition, ReadsBoardSideRightsTargetAndClock) {
  const FenCase& c = GetParam();
  char board[BOARD_SQUARES];
  move lastMove{};
  char side = '?';
  // The table holds bare FEN text; the line end is added here, so the last field of each case is
  // also read with "\n" behind it. ASSERT stops the test on a refusal, before the uninitialised
  // board is looked at.
  ASSERT_EQ(setUpPosition((std::string(c.fen) + "\n").c_str(), board, &lastMove, &side), 1);
  EXPECT_EQ(side, c.side);
  EXPECT_EQ(boardText(board), c.files);
  EXPECT_EQ(castleOf(lastMove), c.castle);
  EXPECT_EQ((std::array<int, 4>{lastMove.fromFile, lastMove.fromRank, lastMove.toFile, lastMove.toRank}), c.squares);
  EXPECT_EQ(lastMove.fiftyMoveCount, c.fiftyMoveCount);
  // The side derived from the record agrees with the side returned.
  const char last = board[lastMove.toFile * 8 + lastMove.toRank];
  // The destination square is the one to look at, because a double step leaves its origin empty:
  // after e2e4 the pawn is at 4 * 8 + 3 = 35. A white piece there means White has just moved, so
  // Black is to move.
  EXPECT_EQ(isWhitePiece(last) ? 'B' : 'W', c.side);
}

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, SetUpPosition, testing::ValuesIn(kFenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Hostile text.

struct HostileCase {
  const char* name;
  // A std::string, not a pointer as in FenCase, because some lines are built at run time by
  // repeated().
  std::string line;
  // Whether setUpPosition must return 1. Odd but readable lines count as accepted: doubled spaces,
  // or a clock of "x7".
  bool accepted;
};
// Prints the name alone, since a line may hold unprintable bytes or run to 220,000 characters (11
// characters repeated 20,000 times).
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Joins copies without a separator, so callers add the last piece themselves: repeated("8/", 11) +
// "8" makes twelve rows. Zero times gives an empty string.
std::string repeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// clang-format off
const HostileCase kHostileCases[] = {
    {"EmptyLine", "", false},
    {"CommandWordIsNoFen", "setboard", false},
    {"OnlySpace", " ", false},
    {"OnlySpaceAndLineEnd", " \n", false},
    {"WholeSetboardLineIsNoFen", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
    {"TruncatedPlacement", "rnbqkbnr/pppp", false},
    {"PlacementOnly", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false},
    {"NoClock", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", true},
    {"TargetFileOnly", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e", false},
    {"ShortRow", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/3 w KQkq - 0 1", false},
    {"NinePiecesInARow", "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
    {"EightNinesInEveryRow", " " + repeated("99999999/", 7) + "99999999 w - - 0 1", false},
    {"TwelveRows", " " + repeated("8/", 11) + "8 w - - 0 1", false},
    {"OnlySlashes", " " + repeated("/", 40), false},
    {"StrayCharacters", "rn?bqk#bnr/pp!pppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
    {"DoubledSpaces", " rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w  KQkq  e3  0  1", true},
    {"LineEndInsidePlacement", "rnbqkbnr/pppp\npppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
    {"TargetOffTheBoard", "4k3/8/8/8/8/8/8/4K3 w - z9 0 1", false},
    {"TargetFileBeyondH", "4k3/8/8/8/8/8/8/4K3 b - i3 0 1", false},
    {"SevenFields", "4k3/8/8/8/8/8/8/4K3 w - - 0 1 1", false},
    {"HugeClock", "4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999999 1", true},
    {"ClockNotANumber", "4k3/8/8/8/8/8/8/4K3 w - - x7 1", true},
    {"BytesAboveAscii", "\xff\xfe\x80/\x81\x9f/8/8/8/8/8/8 w \xe9 \xfa \xf0", false},
    {"NoSpacesAtAll", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRwKQkq-01", false},
    {"LongGarbageWithoutLetters", " " + repeated("9/ -12#@ 0/", 20000), false},
    {"LongGarbageOfLetters", " " + repeated("Zz xy", 20000), false},
};
// clang-format on

class SetUpPositionHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(SetUpPositionHostile, RefusesWithoutAChangeOrReadsASanePosition) {
  const HostileCase& c = GetParam();
  // The line lives in its own heap block of exactly its length, so a read
  // past its end reaches memory the sanitizer guards.
  std::vector<char> line(c.line.begin(), c.line.end());
  // The iterator range above leaves out the string's terminator, so it is added by hand. For
  // EmptyLine it is the single element.
  line.push_back('\0');
  // Guard bytes on both sides of the board catch writes beyond its squares.
  constexpr int kGuard = 32;
  char area[kGuard + BOARD_SQUARES + kGuard];
  // '#' is neither a piece letter nor '-', so it serves twice: a changed guard byte shows a stray
  // write, and a '#' left on the board after an accepted line shows a square that was not filled.
  std::memset(area, '#', sizeof area);
  char* board = area + kGuard;
  move lastMove;
  // A nonzero pattern makes even a field reset to 0 visible after a refusal. After an accepted
  // line, a coordinate left unset still holds it and fails the 0 to 7 check.
  std::memset(&lastMove, 0x5A, sizeof lastMove);
  const move untouched = lastMove;
  char side = '?';

  const int result = setUpPosition(line.data(), board, &lastMove, &side);

  EXPECT_EQ(result, c.accepted ? 1 : 0);
  // The guards are checked before the result is looked at, so they cover refused and accepted
  // lines alike. Offsets in the first message run from -32 to -1, relative to the board's first
  // square.
  for (int i = 0; i < kGuard; ++i) {
    ASSERT_EQ(area[i], '#') << "write before the board at offset " << i - kGuard;
    ASSERT_EQ(area[kGuard + BOARD_SQUARES + i], '#') << "write after the board at offset " << i;
  }
  // Branches on what setUpPosition returned, not on c.accepted, so a wrong verdict is still
  // followed by the checks that fit it. A refusal must leave board, record and side exactly as
  // they were before the call.
  if (!result) {
    EXPECT_EQ(std::string(board, BOARD_SQUARES), std::string(BOARD_SQUARES, '#'));
    EXPECT_EQ(std::memcmp(&lastMove, &untouched, sizeof lastMove), 0);
    EXPECT_EQ(side, '?');
    return;
  }
  EXPECT_TRUE(side == 'W' || side == 'B');
  for (int square = 0; square < BOARD_SQUARES; ++square) {
    EXPECT_NE(std::strchr("PNBRQKpnbrqk-", board[square]), nullptr)
        << "square " << square << " holds byte " << static_cast<int>(board[square]);
  }
  for (int coordinate : {lastMove.fromFile, lastMove.fromRank, lastMove.toFile, lastMove.toRank}) {
    EXPECT_GE(coordinate, 0);
    EXPECT_LE(coordinate, 7);
  }
  // A clock of 23 nines must not wrap round to a negative count; the exact value is checked in
  // ClockSaturatesAndReadsItsLeadingDigits.
  EXPECT_GE(lastMove.fiftyMoveCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetUpPositionHostile, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One record serves all three calls, so each must overwrite the clock of the one before: "x42" has
// no leading digit and has to bring 42 back to 0.
TEST(SetUpPosition, ClockSaturatesAndReadsItsLeadingDigits) {
  char board[BOARD_SQUARES];
  move lastMove{};
  char side = '?';
  ASSERT_EQ(setUpPosition("4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999999 1", board, &lastMove, &side), 1);
  EXPECT_EQ(lastMove.fiftyMoveCount, INT_MAX);
  ASSERT_EQ(setUpPosition("4k3/8/8/8/8/8/8/4K3 w - - 42x 1", board, &lastMove, &side), 1);
  EXPECT_EQ(lastMove.fiftyMoveCount, 42);
  ASSERT_EQ(setUpPosition("4k3/8/8/8/8/8/8/4K3 w - - x42 1", board, &lastMove, &side), 1);
  EXPECT_EQ(lastMove.fiftyMoveCount, 0);
}

}  // namespace
}  // namespace engine
