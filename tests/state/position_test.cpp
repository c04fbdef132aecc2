// The initial position, positions read from FEN (well-formed and hostile),
// and the text printed for boards and moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "state/position.h"
#include "state/records.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::captureOutput;
using testing_support::setup;
using testing_support::setupFromFen;

// Boards are written as the engine stores them: file a first, each file
// from rank 1 up to rank 8.
constexpr const char* kInitialFiles =
    "RP----pr" "NP----pn" "BP----pb" "QP----pq" "KP----pk" "BP----pb" "NP----pn" "RP----pr";

std::array<int, 4> castleOf(const move& m) { return {m.castle[0], m.castle[1], m.castle[2], m.castle[3]}; }

TEST(Initialize, WritesTheInitialPositionAndTheDummyStartRecord) {
  char board[64];
  move lastMove;
  std::memset(board, 'x', sizeof board);
  std::memset(&lastMove, 0x5A, sizeof lastMove);

  initialize(board, &lastMove);

  EXPECT_EQ(boardText(board), kInitialFiles);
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
// loadPosition on well-formed text. Every case starts from the initial
// position and its dummy record (from e8 to e8).

struct FenCase {
  const char* name;
  const char* fen;
  char side;
  const char* files;             // expected board, file a first, rank 1 up
  std::array<int, 4> castle;     // expected rights
  std::array<int, 4> squares;    // expected fromFile, fromRank, toFile, toRank
  int fiftyMoveCount;
};
void PrintTo(const FenCase& c, std::ostream* os) { *os << c.name << " {" << c.fen << "}"; }

const FenCase kFenCases[] = {
    {"WhiteDoubleStepTarget", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 'B',
     "RP----pr" "NP----pn" "BP----pb" "QP----pq" "K--P--pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {4, 1, 4, 3}, 0},
    // No target: lastMove must point at a white piece, the first one met
    // file by file is the rook on a1; the origin keeps its old e8.
    {"NoTargetBlackToMovePointsAtA1", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 'B',
     "RP----pr" "NP----pn" "BP----pb" "QP----pq" "K--P--pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {4, 7, 0, 0}, 0},
    {"NoTargetWhiteToMovePointsAtFirstBlackPiece", "8/8/8/8/8/2k5/8/4K3 w - - 0 1", 'W',
     "--------" "--------" "--k-----" "--------" "K-------" "--------" "--------" "--------",
     {0, 0, 0, 0}, {4, 7, 2, 2}, 0},
    {"NoTargetWhiteToMoveFindsPawnBeforeRook", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 'W',
     kInitialFiles, {1, 1, 1, 1}, {4, 7, 0, 6}, 0},
    {"BlackDoubleStepTarget", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", 'W',
     "RP----pr" "NP----pn" "BP----pb" "QP--p--q" "K---P-pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {3, 6, 3, 4}, 0},
    {"CastlingWhiteKingsideBlackQueenside", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", 'W',
     "R------r" "--------" "--------" "--------" "K------k" "--------" "--------" "R------r",
     {0, 1, 1, 0}, {4, 7, 0, 7}, 0},
    {"CastlingNone", "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1", 'B',
     "R------r" "--------" "--------" "--------" "K------k" "--------" "--------" "R------r",
     {0, 0, 0, 0}, {4, 7, 0, 0}, 0},
    {"HalfMoveClock37", "4k3/8/8/8/8/8/8/4K1N1 b - - 37 60", 'B',
     "--------" "--------" "--------" "--------" "K------k" "--------" "N-------" "--------",
     {0, 0, 0, 0}, {4, 7, 4, 0}, 37},
    {"HalfMoveClockThreeDigits", "4k3/8/8/8/8/8/8/4K1N1 w - - 120 90", 'W',
     "--------" "--------" "--------" "--------" "K------k" "--------" "N-------" "--------",
     {0, 0, 0, 0}, {4, 7, 4, 7}, 120},
    // A short row leaves the squares it does not reach as they were.
    {"ShortRowKeepsOldSquares", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/3 w KQkq - 0 1", 'W',
     "-P----pr" "-P----pn" "-P----pb" "QP----pq" "KP----pk" "BP----pb" "NP----pn" "RP----pr",
     {1, 1, 1, 1}, {4, 7, 0, 6}, 0},
};

class LoadPosition : public testing::TestWithParam<FenCase> {};

TEST_P(LoadPosition, ReadsBoardSideRightsTargetAndClock) {
  const FenCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(s.side, c.side);
  EXPECT_EQ(boardText(s.board), c.files);
  EXPECT_EQ(castleOf(s.lastMove), c.castle);
  EXPECT_EQ((std::array<int, 4>{s.lastMove.fromFile, s.lastMove.fromRank, s.lastMove.toFile, s.lastMove.toRank}),
            c.squares);
  EXPECT_EQ(s.lastMove.fiftyMoveCount, c.fiftyMoveCount);
  // The side derived from the record agrees with the side returned.
  const char last = s.board[s.lastMove.toFile * 8 + s.lastMove.toRank];
  EXPECT_EQ(isWhitePiece(last) ? 'B' : 'W', c.side);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadPosition, testing::ValuesIn(kFenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadPosition, KeepsTheRecordFieldsTheTextDoesNotDescribe) {
  char board[64];
  move lastMove;
  initialize(board, &lastMove);
  lastMove.fromFile = 3;
  lastMove.fromRank = 2;
  lastMove.castleLost[0] = 1;
  lastMove.castleLost[3] = 1;
  lastMove.enPassant = 1;
  lastMove.piece = 'Q';
  lastMove.captured = 'n';
  lastMove.promotion = 'r';

  loadPosition(board, &lastMove, "setboard 4k3/8/8/8/8/8/8/4K3 b - - 5 40\n");

  EXPECT_EQ(lastMove.fromFile, 3);
  EXPECT_EQ(lastMove.fromRank, 2);
  EXPECT_EQ(lastMove.toFile, 4);
  EXPECT_EQ(lastMove.toRank, 0);
  EXPECT_THAT(lastMove.castleLost, testing::ElementsAre(1, 0, 0, 1));
  EXPECT_EQ(lastMove.enPassant, 1);
  EXPECT_EQ(lastMove.piece, 'Q');
  EXPECT_EQ(lastMove.captured, 'n');
  EXPECT_EQ(lastMove.promotion, 'r');
}

// ---------------------------------------------------------------------------
// loadPosition on hostile text. The resulting position is the reader's
// choice; it must stay on the board, keep the record usable and never touch
// memory outside the 64 squares or past the end of the line.

struct HostileCase {
  const char* name;
  std::string line;
  bool pieceLettersOnly;  // the text holds no letter that is not a piece
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

const HostileCase kHostileCases[] = {
    {"EmptyLine", "", true},
    {"CommandOnly", "setboard", true},
    {"CommandAndSpace", "setboard ", true},
    {"CommandAndLineEnd", "setboard \n", true},
    {"TruncatedPlacement", "setboard rnbqkbnr/pppp", true},
    {"PlacementOnly", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", true},
    {"NoClock", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", true},
    {"TargetFileOnly", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e", true},
    {"NinePiecesInARow", "setboard rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
    {"EightNinesInEveryRow", "setboard " + repeated("99999999/", 7) + "99999999 w - - 0 1", true},
    {"TwelveRows", "setboard " + repeated("8/", 11) + "8 w - - 0 1", true},
    {"OnlySlashes", "setboard " + repeated("/", 40), true},
    {"StrayCharacters", "setboard rn?bqk#bnr/pp!pppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
    {"DoubledSpaces", "setboard  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w  KQkq  e3  0  1", true},
    {"LineEndInsidePlacement", "setboard rnbqkbnr/pppp\npppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
    {"TargetOffTheBoard", "setboard 4k3/8/8/8/8/8/8/4K3 w - z9 0 1", true},
    {"TargetFileBeyondH", "setboard 4k3/8/8/8/8/8/8/4K3 b - i3 0 1", true},
    {"HugeClock", "setboard 4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999999 1", true},
    {"BytesAboveAscii", "setboard \xff\xfe\x80/\x81\x9f/8/8/8/8/8/8 w \xe9 \xfa \xf0", true},
    {"NoSpacesAtAll", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRwKQkq-01", false},
    {"LongGarbageWithoutLetters", "setboard " + repeated("9/ -12#@ 0/", 20000), true},
    {"LongGarbageOfLetters", "setboard " + repeated("Zz xy", 20000), false},
};

class LoadPositionHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(LoadPositionHostile, StaysOnTheBoardAndKeepsTheRecordUsable) {
  const HostileCase& c = GetParam();
  // The line lives in its own heap block of exactly its length, so a read
  // past its end reaches memory the sanitizer guards.
  std::vector<char> line(c.line.begin(), c.line.end());
  line.push_back('\0');
  // Guard bytes on both sides of the board catch writes beyond its squares.
  constexpr int kGuard = 32;
  char area[kGuard + 64 + kGuard];
  std::memset(area, '#', sizeof area);
  char* board = area + kGuard;
  move lastMove;
  initialize(board, &lastMove);

  const char side = loadPosition(board, &lastMove, line.data());

  EXPECT_TRUE(side == 'W' || side == 'B') << "side " << static_cast<int>(side);
  for (int i = 0; i < kGuard; ++i) {
    ASSERT_EQ(area[i], '#') << "write before the board at offset " << i - kGuard;
    ASSERT_EQ(area[kGuard + 64 + i], '#') << "write after the board at offset " << i;
  }
  for (int right = 0; right < 4; ++right) EXPECT_TRUE(lastMove.castle[right] == 0 || lastMove.castle[right] == 1);
  for (int coordinate : {lastMove.fromFile, lastMove.fromRank, lastMove.toFile, lastMove.toRank}) {
    EXPECT_GE(coordinate, 0);
    EXPECT_LE(coordinate, 7);
  }
  EXPECT_GE(lastMove.fiftyMoveCount, 0);
  if (c.pieceLettersOnly) {
    for (int square = 0; square < 64; ++square) {
      EXPECT_NE(std::strchr("PNBRQKpnbrqk-", board[square]), nullptr)
          << "square " << square << " holds byte " << static_cast<int>(board[square]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadPositionHostile, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Text output.

struct BoardTextCase {
  const char* name;
  const char* fen;
  const char* text;
};
void PrintTo(const BoardTextCase& c, std::ostream* os) { *os << c.name; }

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

class PrintBoard : public testing::TestWithParam<BoardTextCase> {};

TEST_P(PrintBoard, PrintsRankEightFirstWithFileLetters) {
  const BoardTextCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(captureOutput([&] { printBoard(s.board); }), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintBoard, testing::ValuesIn(kBoardTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MoveTextCase {
  const char* name;
  int fromFile, fromRank, toFile, toRank;
  const char* text;
};
void PrintTo(const MoveTextCase& c, std::ostream* os) { *os << c.name; }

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

class PrintMove : public testing::TestWithParam<MoveTextCase> {};

TEST_P(PrintMove, PrintsCoordinateText) {
  const MoveTextCase& c = GetParam();
  EXPECT_EQ(captureOutput([&] { printMove(c.fromFile, c.fromRank, c.toFile, c.toRank); }), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintMove, testing::ValuesIn(kMoveTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
