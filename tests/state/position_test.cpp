// The initial position and the text printed for boards and moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>

#include "state/position.h"
#include "state/records.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::captureOutput;
using testing_support::kInitialFiles;
using testing_support::setup;
using testing_support::setupFromFen;

// initialize must write each field checked here itself, because both outputs are filled with junk
// first. The board is compared in storage order, file by file from a to h with rank 1 first in
// each.
TEST(Initialize, WritesTheInitialPositionAndTheDummyStartRecord) {
  char board[64];
  move lastMove;
  // Neither fill value matches an expected result, so a square or checked field that initialize
  // skipped shows up as a failure. Zeroed memory would let the checks for 0 pass unnoticed.
  std::memset(board, 'x', sizeof board);
  std::memset(&lastMove, 0x5A, sizeof lastMove);

  initialize(board, &lastMove);

  EXPECT_EQ(boardText(board), kInitialFiles);
  // From and to are the same square, file 4 and rank 7, which is e8. Its board index is 4 * 8 + 7
  // = 39, where the initial position holds the black king, matching the 'k' expected in piece and
  // captured.
  EXPECT_THAT((std::array<int, 4>{lastMove.fromFile, lastMove.fromRank, lastMove.toFile, lastMove.toRank}),
              testing::ElementsAre(4, 7, 4, 7));
  EXPECT_EQ(lastMove.fiftyMoveCount, 0);
  EXPECT_THAT(lastMove.castle, testing::ElementsAre(1, 1, 1, 1));
  EXPECT_THAT(lastMove.castleLost, testing::ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(lastMove.enPassant, 0);
  EXPECT_EQ(lastMove.piece, 'k');
  EXPECT_EQ(lastMove.captured, 'k');
  EXPECT_EQ(lastMove.promotion, 'X');
  // The dummy record points at a black piece, so White is to move.
  EXPECT_TRUE(isBlackPiece(board[lastMove.toFile * 8 + lastMove.toRank]));
}

// ---------------------------------------------------------------------------
// Text output.

struct BoardTextCase {
  const char* name;
  const char* fen;
  const char* text;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const BoardTextCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const BoardTextCase kBoardTextCases[] = {
    {"InitialPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "\n8  r n b q k b n r"
     "\n7  p p p p p p p p"
     "\n6  - - - - - - - -"
     "\n5  - - - - - - - -"
     "\n4  - - - - - - - -"
     "\n3  - - - - - - - -"
     "\n2  P P P P P P P P"
     "\n1  R N B Q K B N R"
     "\n\n   A B C D E F G H\n"},
    // Kings in opposite corners off the long diagonal: a board printed with
    // files and ranks swapped would show them elsewhere.
    {"KingsOnA8AndH1", "k7/8/8/8/8/8/8/7K w - - 0 1",
     "\n8  k - - - - - - -"
     "\n7  - - - - - - - -"
     "\n6  - - - - - - - -"
     "\n5  - - - - - - - -"
     "\n4  - - - - - - - -"
     "\n3  - - - - - - - -"
     "\n2  - - - - - - - -"
     "\n1  - - - - - - - K"
     "\n\n   A B C D E F G H\n"},
    {"PiecesOnScatteredSquares", "8/2p5/8/1N6/8/6q1/8/4K2k b - - 0 1",
     "\n8  - - - - - - - -"
     "\n7  - - p - - - - -"
     "\n6  - - - - - - - -"
     "\n5  - N - - - - - -"
     "\n4  - - - - - - - -"
     "\n3  - - - - - - q -"
     "\n2  - - - - - - - -"
     "\n1  - - - - K - - k"
     "\n\n   A B C D E F G H\n"},
};
// clang-format on

class PrintBoard : public testing::TestWithParam<BoardTextCase> {};

// Storage runs file by file while the output runs rank by rank, so a printed row takes every
// eighth character. The top row, for example, comes from indexes 7, 15, 23 and so on up to 63.
TEST_P(PrintBoard, PrintsRankEightFirstWithFileLetters) {
  const BoardTextCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(captureOutput([&] { printBoard(s.board); }), c.text);
}

// The name becomes part of the test name, so it has to be unique within the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrintBoard, testing::ValuesIn(kBoardTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files and ranks count from 0, so 4, 1, 4, 3 prints as e2e4. A file outside 0 to 7 puts the error
// text ahead of both squares and a space where its letter would be: 4, 1, 8, 3 gives the message,
// then "e2", then " 4". Two bad files give the message twice. Ranks are just printed plus one, so
// 8 becomes 9 and -1 becomes 0.
struct MoveTextCase {
  const char* name;
  int fromFile, fromRank, toFile, toRank;
  const char* text;
};
void PrintTo(const MoveTextCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const MoveTextCase kMoveTextCases[] = {
    {"KingPawnDoubleStep", 4, 1, 4, 3, "e2e4"},
    {"CornerToCorner", 0, 0, 7, 7, "a1h8"},
    {"BackFromCorner", 7, 7, 0, 0, "h8a1"},
    {"KnightOnG", 6, 0, 5, 2, "g1f3"},
    {"OriginFileBelowBoard", -1, 1, 4, 3, "Error: cannot print invalid move 2e4"},
    {"TargetFileBeyondBoard", 4, 1, 8, 3, "Error: cannot print invalid movee2 4"},
    {"BothFilesInvalid", 9, 0, -3, 0,
     "Error: cannot print invalid moveError: cannot print invalid move 1 1"},
    {"RanksPrintedWithoutRangeTest", 0, 8, 0, -1, "a9a0"},
};
// clang-format on

class PrintMove : public testing::TestWithParam<MoveTextCase> {};

TEST_P(PrintMove, PrintsCoordinateText) {
  const MoveTextCase& c = GetParam();
  // The whole output is compared, so a trailing newline or space from printMove would fail the
  // case.
  EXPECT_EQ(captureOutput([&] { printMove(c.fromFile, c.fromRank, c.toFile, c.toRank); }), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintMove, testing::ValuesIn(kMoveTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
