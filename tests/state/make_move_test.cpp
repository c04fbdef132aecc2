// Move records built by makeMove: pieces, castling rights, the fifty-move
// count; and the small companions of the record (packed forms, en passant
// availability, side to play, king finder).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>

#include "state/make_move.h"
#include "state/records.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::kInitialFen;
using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

// Kings and rooks stand at home with no pawns between them, so the a- and h-files are open. One
// position therefore serves king steps, castling on both wings, rook moves and the captures a1a8
// and h8h1.
constexpr const char* kRooksHomeWhite = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* kRooksHomeBlack = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";

// Widens the four signed bytes to int, so that EXPECT_EQ compares the contents as a whole and a
// failure prints numbers instead of characters. Taking the array by reference fixes its length: a
// field of any other size does not compile.
std::array<int, 4> asArray(const std::int8_t (&values)[4]) { return {values[0], values[1], values[2], values[3]}; }

// ---------------------------------------------------------------------------
// Pieces and flags of the record.

struct RecordCase {
  const char* name;
  const char* fen;
  const char* moveText;
  // Upper case is white, lower case black, '-' an empty target square. An en passant capture also
  // expects '-', because the pawn taken does not stand on the target square. For promotion, 'X'
  // means none, and the default queen is a lower-case 'q' for both colours.
  char piece, captured, promotion;
  // 1 for a pawn that goes diagonally to an empty square, else 0. e4d5 onto a black pawn expects 0
  // although the FEN names d6 as en passant square.
  int enPassant;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be shown as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name << " " << c.moveText; }

// clang-format off
const RecordCase kRecordCases[] = {
    {"PawnDoubleStep", kInitialFen, "e2e4", 'P', '-', 'X', 0},
    {"KnightQuiet", kInitialFen, "g1f3", 'N', '-', 'X', 0},
    {"BlackKnightQuiet", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "g8f6", 'n', '-', 'X', 0},
    {"RookTakesBishop", "3rk3/8/8/3B4/8/8/8/4K3 b - - 0 1", "d8d5", 'r', 'B', 'X', 0},
    {"PawnTakesPawnIsNoEnPassant", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", 'P',
     'p', 'X', 0},
    {"WhiteEnPassant", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e5f6", 'P', '-', 'X', 1},
    {"BlackEnPassant", "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 3", "e4d3", 'p', '-', 'X', 1},
    {"WhitePromotionGetsLowerCaseQueen", "8/1P2k3/8/8/8/8/8/4K3 w - - 0 1", "b7b8", 'P', '-', 'q', 0},
    {"BlackPromotionGetsLowerCaseQueen", "4k3/8/8/8/8/8/6p1/4K3 b - - 0 1", "g2g1", 'p', '-', 'q', 0},
    {"PromotionWithCapture", "r3k1n1/1P6/8/8/8/8/8/R3K2N w - - 0 1", "b7a8", 'P', 'r', 'q', 0},
    {"PawnToSeventhRankIsNoPromotion", "4k3/8/1P6/8/8/8/8/4K3 w - - 0 1", "b6b7", 'P', '-', 'X', 0},
    {"CastlingIsTheKingMove", kRooksHomeWhite, "e1g1", 'K', '-', 'X', 0},
};
// clang-format on

class MakeMoveRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(MakeMoveRecord, NamesPiecesAndFlags) {
  const RecordCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const move m = moveFromText(c.moveText, s);
  // The expected squares are worked out from the text itself: "e2e4" gives {4, 1, 4, 3}, files and
  // ranks both counted from 0. The outer parentheses are needed because the preprocessor would
  // otherwise split the macro arguments at the commas inside the braces.
  EXPECT_EQ((std::array<int, 4>{m.fromFile, m.fromRank, m.toFile, m.toRank}),
            (std::array<int, 4>{c.moveText[0] - 'a', c.moveText[1] - '1', c.moveText[2] - 'a', c.moveText[3] - '1'}));
  EXPECT_EQ(m.piece, c.piece);
  EXPECT_EQ(m.captured, c.captured);
  EXPECT_EQ(m.promotion, c.promotion);
  EXPECT_EQ(m.enPassant, c.enPassant);
}

// The case name becomes part of the test name, so each must be unique within its table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MakeMoveRecord, testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Castling rights. The rights before the move come from the FEN.

struct RightsCase {
  const char* name;
  const char* fen;
  const char* moveText;
  // The order is white queenside, white kingside, black queenside, black kingside. A rook leaving
  // a1 clears entry 0, h1 entry 1, a8 entry 2 and h8 entry 3.
  std::array<int, 4> castle;      // rights after the move
  // Marks only rights that were still there, so castle and castleLost add up, entry by entry, to
  // the rights before the move. A white king step with only the kingside right left gives {0, 1,
  // 0, 0}, not {1, 1, 0, 0}.
  std::array<int, 4> castleLost;  // rights this move took away
};
void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.name << " " << c.moveText; }

// clang-format off
const RightsCase kRightsCases[] = {
    {"WhiteKingStepClearsBoth", kRooksHomeWhite, "e1f1", {0, 0, 1, 1}, {1, 1, 0, 0}},
    {"WhiteKingWithKingsideOnly", "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", "e1d1", {0, 0, 1, 1}, {0, 1, 0, 0}},
    {"WhiteKingWithoutRights", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", "e1e2", {0, 0, 1, 1}, {0, 0, 0, 0}},
    {"WhiteCastlesKingside", kRooksHomeWhite, "e1g1", {0, 0, 1, 1}, {1, 1, 0, 0}},
    {"WhiteCastlesQueenside", kRooksHomeWhite, "e1c1", {0, 0, 1, 1}, {1, 1, 0, 0}},
    {"BlackKingStepClearsBoth", kRooksHomeBlack, "e8d8", {1, 1, 0, 0}, {0, 0, 1, 1}},
    {"BlackCastlesKingside", kRooksHomeBlack, "e8g8", {1, 1, 0, 0}, {0, 0, 1, 1}},
    {"BlackCastlesQueenside", kRooksHomeBlack, "e8c8", {1, 1, 0, 0}, {0, 0, 1, 1}},
    {"WhiteRookLeavesA1", kRooksHomeWhite, "a1a4", {0, 1, 1, 1}, {1, 0, 0, 0}},
    {"WhiteRookLeavesH1", kRooksHomeWhite, "h1h5", {1, 0, 1, 1}, {0, 1, 0, 0}},
    {"BlackRookLeavesA8", kRooksHomeBlack, "a8b8", {1, 1, 0, 1}, {0, 0, 1, 0}},
    {"BlackRookLeavesH8", kRooksHomeBlack, "h8h2", {1, 1, 1, 0}, {0, 0, 0, 1}},
    {"RookLeavesCornerWithRightGone", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "h1g1", {1, 0, 1, 1}, {0, 0, 0, 0}},
    {"WhiteRookLeavesA3", "r3k2r/8/8/8/8/R7/8/4K2R w KQkq - 0 1", "a3a4", {1, 1, 1, 1}, {0, 0, 0, 0}},
    {"WhiteRookLeavesH5", "r3k2r/8/8/7R/8/8/8/R3K3 w KQkq - 0 1", "h5h6", {1, 1, 1, 1}, {0, 0, 0, 0}},
    // Only a black rook leaving a8 costs the black queenside right.
    {"WhiteRookLeavesA8", "R3k3/8/8/8/8/8/8/4K3 w q - 0 1", "a8a2", {0, 0, 1, 0}, {0, 0, 0, 0}},
    {"RookTakesRookA1xA8", kRooksHomeWhite, "a1a8", {0, 1, 0, 1}, {1, 0, 1, 0}},
    {"RookTakesRookH8xH1", kRooksHomeBlack, "h8h1", {1, 0, 1, 0}, {0, 1, 0, 1}},
    {"BishopTakesRookOnH1", "r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1", "g2h1", {1, 0, 1, 1}, {0, 1, 0, 0}},
    {"QueenTakesRookOnA8", "r3k2r/8/8/8/8/8/8/Q3K2R w KQkq - 0 1", "a1a8", {1, 1, 0, 1}, {0, 0, 1, 0}},
    {"BishopTakesKnightOnH1", "r3k2r/8/8/8/8/8/6b1/R3K2N b KQkq - 0 1", "g2h1", {1, 1, 1, 1}, {0, 0, 0, 0}},
    {"BlackRookTakesRookOnA5", "r3k2r/8/8/R7/8/8/8/4K2R b KQkq - 0 1", "a8a5", {1, 1, 0, 1}, {0, 0, 1, 0}},
    {"QuietKnightKeepsAll", kInitialFen, "g1f3", {1, 1, 1, 1}, {0, 0, 0, 0}},
};
// clang-format on

class CastlingRights : public testing::TestWithParam<RightsCase> {};

// Both the moving and the captured piece can cost a right: a1a8 with rook takes rook ends at {0,
// 1, 0, 1} and loses {1, 0, 1, 0}. The piece matters as well as the square, so a bishop taking a
// knight on h1 leaves all four rights alone.
TEST_P(CastlingRights, MakeMoveLeavesTheseRights) {
  const RightsCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const move m = moveFromText(c.moveText, s);
  EXPECT_EQ(asArray(m.castle), c.castle);
  EXPECT_EQ(asArray(m.castleLost), c.castleLost);
}

// Runs the same table through clearCastlingForMove directly, without building a move record first,
// so the two ways of updating rights are held to the same answers.
TEST_P(CastlingRights, ClearCastlingForMoveLeavesTheseRights) {
  const RightsCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const int fromFile = c.moveText[0] - 'a', fromRank = c.moveText[1] - '1';
  const int toFile = c.moveText[2] - 'a', toRank = c.moveText[3] - '1';
  // The rights set up from the FEN come in through lastMove; the call below then changes this copy
  // and leaves the setup as it was.
  move record = s.lastMove;
  // Starts from no losses, so that the final comparison shows just what this move took away,
  // whatever the set-up record held.
  for (std::int8_t& lost : record.castleLost) lost = 0;
  // Squares are indexed file * 8 + rank, so a1 is 0, a8 is 7 and h1 is 56. The move is not played
  // on the board, hence the target square still holds the piece to be captured: for a1a8 the call
  // gets 'R' and 'r'.
  clearCastlingForMove(record, s.board[fromFile * 8 + fromRank], s.board[toFile * 8 + toRank], fromFile, fromRank,
                       toFile, toRank);
  EXPECT_EQ(asArray(record.castle), c.castle);
  EXPECT_EQ(asArray(record.castleLost), c.castleLost);
}

// The two tests share one fixture, so a row added to the table is checked through both of them.
INSTANTIATE_TEST_SUITE_P(Cases, CastlingRights, testing::ValuesIn(kRightsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Fifty-move count, counted after the move.

struct FiftyCase {
  const char* name;
  const char* fen;  // its half-move clock is the count before the move
  const char* moveText;
  // Zero after a capture or any pawn move, otherwise the clock plus one. En passant resets as a
  // pawn move, even though its record names no captured piece.
  int count;
};
void PrintTo(const FiftyCase& c, std::ostream* os) { *os << c.name << " " << c.moveText; }

// clang-format off
const FiftyCase kFiftyCases[] = {
    {"QuietKnightAddsOne", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 7 1", "g1f3", 8},
    {"KingStepAddsOne", "4k3/8/8/8/8/8/8/4K3 w - - 49 80", "e1e2", 50},
    {"CastlingAddsOne", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 12 30", "e8g8", 13},
    {"RookFromZeroAddsOne", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 30", "a1b1", 1},
    {"CaptureResets", "3rk3/8/8/3B4/8/8/8/4K3 b - - 30 50", "d8d5", 0},
    {"WhitePawnStepResets", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 7 1", "e2e3", 0},
    {"BlackPawnDoubleStepResets", "4k3/4p3/8/8/8/8/8/4K3 b - - 21 40", "e7e5", 0},
    {"EnPassantResets", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 9 3", "e5f6", 0},
    {"PromotionResets", "8/1P2k3/8/8/8/8/8/4K3 w - - 20 60", "b7b8", 0},
    // A set-up clock read at its ceiling stays there instead of overflowing.
    {"SaturatedClockStays", "4k3/8/8/8/8/8/8/4K2R w K - 99999999999999999999 1", "h1h2", 2147483647},
};
// clang-format on

class FiftyMoveCount : public testing::TestWithParam<FiftyCase> {};

TEST_P(FiftyMoveCount, CountsQuietHalfMoves) {
  const FiftyCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(moveFromText(c.moveText, s).fiftyMoveCount, c.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, FiftyMoveCount, testing::ValuesIn(kFiftyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Packed forms.

TEST(CompactMove, PacksOneBytePerCoordinateOriginFileOnTop) {
  // e2e4 packs as 4 << 24 | 1 << 16 | 4 << 8 | 3, which is 0x04010403.
  const int packed = makeCompactMove(4, 1, 4, 3);
  EXPECT_EQ(packed, 0x04010403);
  // h7 to a6: the zero file of the target keeps its own byte, so the other coordinates do not
  // shift.
  EXPECT_EQ(makeCompactMove(7, 6, 0, 5), 0x07060005);
  EXPECT_EQ(makeCompactMove(0, 0, 0, 0), 0);
}

TEST(CompactMove, TargetIgnoresTheOrigin) {
  // Only the target file and rank are packed: 4 * 256 + 3 = 1027, or 0x0403, the low half of the
  // full packed move.
  EXPECT_EQ(makeCompactMoveTarget(4, 1, 4, 3), 1027);
  EXPECT_EQ(makeCompactMoveTarget(0, 0, 4, 3), 1027);
  EXPECT_EQ(makeCompactMoveTarget(7, 7, 7, 7), 0x0707);
  // A target of a1 packs to 0, so 0 is an ordinary value here and cannot double as a mark for no
  // target.
  EXPECT_EQ(makeCompactMoveTarget(6, 0, 0, 0), 0);
}

struct CompactCase {
  const char* name;
  const char* fen;
  // Origin file in the top byte, then origin rank, target file and target rank, as makeCompactMove
  // lays them out.
  int packed;
  std::array<int, 4> squares;
  char piece, captured;
};
void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const CompactCase kCompactCases[] = {
    {"WhiteDoubleStep", kInitialFen, 0x04010403, {4, 1, 4, 3}, 'P', '-'},
    {"BlackKnight", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x06070505, {6, 7, 5, 5}, 'n',
     '-'},
    {"RookTakesRookOnTheHFile", kRooksHomeBlack, 0x07070700, {7, 7, 7, 0}, 'r', 'R'},
};
// clang-format on

class MakeMoveFromCompact : public testing::TestWithParam<CompactCase> {};

TEST_P(MakeMoveFromCompact, UnpacksTheSquaresAndBuildsTheRecord) {
  const CompactCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  // The packed value carries coordinates only, so the pieces have to come from the board.
  // 0x07070700 unpacks to h8 and h1, where the board supplies 'r' as the mover and 'R' as the
  // captured piece.
  const move m = makeMoveFromCompact(c.packed, s.lastMove, s.board);
  EXPECT_EQ((std::array<int, 4>{m.fromFile, m.fromRank, m.toFile, m.toRank}), c.squares);
  EXPECT_EQ(m.piece, c.piece);
  EXPECT_EQ(m.captured, c.captured);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeMoveFromCompact, testing::ValuesIn(kCompactCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// En passant availability.

struct EnPassantCase {
  const char* name;
  const char* fen;  // the position after the last move
  // Origin file and rank, then target file and rank, from 0: {4, 6, 4, 4} is e7 to e5. The FEN
  // already shows the piece on its target square.
  std::array<int, 4> lastMove;
  // 1 needs a pawn's double step with an enemy pawn directly beside the target square. A single
  // step, a neighbour of another kind or of the same colour, or a knight as the last mover gives
  // 0.
  int available;
};
void PrintTo(const EnPassantCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const EnPassantCase kEnPassantCases[] = {
    {"BlackDoubleStepWhitePawnOnD5", "4k3/8/8/3Pp3/8/8/8/4K3 w - - 0 1", {4, 6, 4, 4}, 1},
    {"BlackDoubleStepWhitePawnOnF5", "4k3/8/8/4pP2/8/8/8/4K3 w - - 0 1", {4, 6, 4, 4}, 1},
    {"BlackSingleStep", "4k3/8/4p3/3P4/8/8/8/4K3 w - - 0 1", {4, 6, 4, 5}, 0},
    {"WhitePawnOnD4", "4k3/8/8/4p3/3P4/8/8/4K3 w - - 0 1", {4, 6, 4, 4}, 0},
    {"NeighbourIsABlackPawn", "4k3/8/8/3pp3/8/8/8/4K3 w - - 0 1", {4, 6, 4, 4}, 0},
    {"NeighbourIsAWhiteKnight", "4k3/8/8/3Np3/8/8/8/4K3 w - - 0 1", {4, 6, 4, 4}, 0},
    {"ALastMoveOfAKnight", "4k3/8/8/3Pn3/8/8/8/4K3 w - - 0 1", {5, 6, 4, 4}, 0},
    {"AFileLooksOnlyAtB", "4k3/8/8/pP6/8/8/8/4K3 w - - 0 1", {0, 6, 0, 4}, 1},
    {"AFileWithNobodyOnB", "4k3/8/8/p6P/8/8/8/4K3 w - - 0 1", {0, 6, 0, 4}, 0},
    {"HFileLooksOnlyAtG", "4k3/8/8/P6p/8/8/8/4K3 w - - 0 1", {7, 6, 7, 4}, 0},
    {"WhiteDoubleStepBlackPawnOnD4", "4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", {4, 1, 4, 3}, 1},
    {"WhiteDoubleStepBlackPawnOnF4", "4k3/8/8/8/4Pp2/8/8/4K3 b - - 0 1", {4, 1, 4, 3}, 1},
    {"WhiteSingleStep", "4k3/8/8/8/3p4/4P3/8/4K3 b - - 0 1", {4, 1, 4, 2}, 0},
    {"WhiteHFileDoubleStep", "4k3/8/8/8/6pP/8/8/4K3 b - - 0 1", {7, 1, 7, 3}, 1},
    // Legality is not asked: the d5 pawn is pinned to its king.
    {"PinnedCapturerStillCounts", "3rk3/8/8/3Pp3/8/8/8/3K4 w - - 0 1", {4, 6, 4, 4}, 1},
};
// clang-format on

class EnPassantAvailable : public testing::TestWithParam<EnPassantCase> {};

TEST_P(EnPassantAvailable, LooksBesideTheDoubleStep) {
  const EnPassantCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  // Capturing pawns all around the board: a look beyond the a- or h-file
  // would find one.
  const char capturer = c.lastMove[3] == 3 ? 'p' : 'P';
  // One file is eight squares, so the padding is two files wide on each side. After a7a5 the
  // missing file to the left is read at index -4, which is area[12] and holds a capturing pawn;
  // the row with nobody on b5 would then give 1 instead of 0.
  constexpr int kPad = 16;
  char area[kPad + 64 + kPad];
  std::memset(area, capturer, sizeof area);
  // The fill has to come first: this copy lays the real 64 squares over the middle and leaves
  // capturing pawns only in the padding.
  std::memcpy(area + kPad, s.board, 64);
  // Passing the middle of the array keeps a look one file off either edge inside the buffer, so a
  // wrong look shows as a wrong result and not as an out-of-bounds read.
  EXPECT_EQ(isEnPassantAvailable(area + kPad, c.lastMove[0], c.lastMove[1], c.lastMove[2], c.lastMove[3]), c.available);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnPassantAvailable, testing::ValuesIn(kEnPassantCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Side to play and kings.

struct SideCase {
  const char* name;
  // +1 when the engine is to move, -1 when its opponent is.
  int turn;
  // The engine's own colour, not that of the side to move.
  char colour;
  char side;
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const SideCase kSideCases[] = {
    {"EngineWhiteToMove", +1, 'W', 'W'},
    {"OpponentOfBlackEngine", -1, 'B', 'W'},
    {"OpponentOfWhiteEngine", -1, 'W', 'B'},
    {"EngineBlackToMove", +1, 'B', 'B'},
};
// clang-format on

class SideToPlay : public testing::TestWithParam<SideCase> {};

// The side is the engine's colour for +1 and the other colour for -1, so turn -1 with a black
// engine gives 'W'. The rows cover all four combinations.
TEST_P(SideToPlay, GivesTheColourToMove) {
  const SideCase& c = GetParam();
  EXPECT_EQ(sideToPlay(c.turn, c.colour), c.side);
}

INSTANTIATE_TEST_SUITE_P(Cases, SideToPlay, testing::ValuesIn(kSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KingsCase {
  const char* name;
  const char* fen;
  std::array<int, 4> kings;  // white file, rank, black file, rank
};
void PrintTo(const KingsCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const KingsCase kKingsCases[] = {
    {"InitialPosition", kInitialFen, {4, 0, 4, 7}},
    {"OppositeCorners", "7k/8/8/8/8/8/8/K7 w - - 0 1", {0, 0, 7, 7}},
    {"BlackKingOnA1WhiteOnH8", "7K/8/8/8/8/8/8/k7 w - - 0 1", {7, 7, 0, 0}},
    // Two kings of a colour: the last in a1, a2, ..., h8 order wins.
    {"LaterFileWins", "4k3/8/8/8/8/1K6/6K1/8 w - - 0 1", {6, 1, 4, 7}},
    {"HigherRankOnTheSameFileWins", "8/2k5/8/8/8/8/2k5/4K3 w - - 0 1", {4, 0, 2, 6}},
};
// clang-format on

class FindKings : public testing::TestWithParam<KingsCase> {};

// In the rows with two kings of a colour, the higher board index decides. White kings on b3 (1 * 8
// + 2 = 10) and g2 (6 * 8 + 1 = 49) report g2; black kings on c2 (17) and c7 (22) report c7. A
// search that stopped at the first king found would fail these rows.
TEST_P(FindKings, ReportsBothKingSquares) {
  const KingsCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  const kingSquares k = findKings(s.board);
  EXPECT_EQ((std::array<int, 4>{k.whiteKingFile, k.whiteKingRank, k.blackKingFile, k.blackKingRank}), c.kings);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindKings, testing::ValuesIn(kKingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
