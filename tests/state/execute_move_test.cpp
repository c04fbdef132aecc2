// Playing and taking back moves: the squares each kind of move touches, the
// exact restoration by undoMove, and the evalData summary kept on the way.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "state/make_move.h"
#include "state/material.h"
#include "state/records.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::captureOutput;
using testing_support::evalText;
using testing_support::fullEvalData;
using testing_support::kInitialFen;
using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

constexpr const char* kAfterE4Fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
constexpr const char* kCastlingWhiteFen = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
constexpr const char* kCastlingBlackFen = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1";
constexpr const char* kMiddlegameFen = "r3k1n1/8/8/8/4n3/3P4/8/R3K1N1 w - - 0 1";
constexpr const char* kKnightEndgameWhiteFen = "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1";
constexpr const char* kWhiteEnPassantFen = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";
constexpr const char* kBlackEnPassantFen = "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 3";
constexpr const char* kWhiteEnPassantEndgameFen = "4k3/8/8/pP6/8/8/8/4K3 w - a6 0 1";
constexpr const char* kBlackEnPassantMiddlegameFen = "r3k1n1/8/8/8/1Pp5/8/8/R3K1N1 b - b3 0 1";
constexpr const char* kBishopTakesRookFen = "r2qk2r/7p/8/8/8/8/P5BP/R2QK2R w KQkq - 0 1";
constexpr const char* kRookTakesDarkBishopFen = "4k3/8/8/4b3/8/8/8/4R1K1 w - - 0 1";
constexpr const char* kRookTakesRookOnH1Fen = "4k2r/8/8/8/8/8/8/4K2R b Kk - 0 1";
// Promotions, one position per colour and capture, each in its own phase.
constexpr const char* kWhitePromotesEndgameFen = "8/1P2k3/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char* kWhiteTakesOnA8MiddlegameFen = "r3k1n1/1P6/8/8/8/8/8/R3K2N w - - 0 1";
constexpr const char* kBlackPromotesOpeningFen = "q3k3/8/8/8/8/8/6p1/3QK2R b - - 0 1";
constexpr const char* kBlackTakesOnH1EndgameFen = "4k3/8/8/8/8/8/6p1/4K2R b K - 0 1";

// `board` with the listed squares changed: "e1- g1K" empties e1, puts a
// white king on g1.
std::string withChanges(std::string board, const char* changes) {
  for (const char* p = changes; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    board[(p[0] - 'a') * 8 + (p[1] - '1')] = p[2];
    p += 3;
  }
  return board;
}

struct SummaryDelta {
  int material, nonPawnMaterial, placement, whitePawns, blackPawns, darkBishops, lightBishops;
};

evalData plus(evalData data, const SummaryDelta& d) {
  data.material += d.material;
  data.nonPawnMaterial += d.nonPawnMaterial;
  data.placement += d.placement;
  data.whitePawns += d.whitePawns;
  data.blackPawns += d.blackPawns;
  data.darkBishops += d.darkBishops;
  data.lightBishops += d.lightBishops;
  return data;
}

// Plays the move with a summary, checks the squares it leaves, takes it back
// and checks that board and summary are exactly as before; then the same
// without a summary.
void expectPlayedAndTakenBack(const char* fen, const char* moveText, const char* changes) {
  setup s = setupFromFen(fen);
  const move m = moveFromText(moveText, s);
  const std::string before = boardText(s.board);
  const evalData summaryBefore = fullEvalData(s.board);

  evalData summary = summaryBefore;
  executeMove(s.board, m, &summary);
  EXPECT_EQ(boardText(s.board), withChanges(before, changes));
  undoMove(s.board, m, &summary);
  EXPECT_EQ(boardText(s.board), before);
  EXPECT_EQ(evalText(summary), evalText(summaryBefore));

  executeMove(s.board, m);
  EXPECT_EQ(boardText(s.board), withChanges(before, changes));
  undoMove(s.board, m);
  EXPECT_EQ(boardText(s.board), before);
}

// ---------------------------------------------------------------------------
// Every kind of move but promotions. None of these positions changes phase,
// so the kept summary must equal one built from the new board.

struct MoveCase {
  const char* name;
  const char* fen;
  const char* moveText;
  const char* changes;  // squares the move changes, as withChanges reads them
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name << " " << c.moveText; }

// clang-format off
const MoveCase kMoveCases[] = {
    {"KnightFromInitial", kInitialFen, "g1f3", "g1- f3N"},
    {"WhiteDoubleStep", kInitialFen, "e2e4", "e2- e4P"},
    {"BlackDoubleStep", kAfterE4Fen, "e7e5", "e7- e5p"},
    {"BlackKnightQuiet", kAfterE4Fen, "g8f6", "g8- f6n"},
    {"WhiteKingStepOpening", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "e1e2", "e1- e2K"},
    {"WhiteKingStepMiddlegame", kMiddlegameFen, "e1d2", "e1- d2K"},
    {"BlackKingStepEndgame", "4k3/8/8/8/8/8/8/1N2K3 b - - 0 1", "e8d7", "e8- d7k"},
    {"KnightEndgame", kKnightEndgameWhiteFen, "b1c3", "b1- c3N"},
    {"PawnTakesPawn", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", "e4- d5P"},
    {"BlackPawnTakesPawn", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", "d5e4", "d5- e4p"},
    {"PawnTakesKnightMiddlegame", kMiddlegameFen, "d3e4", "d3- e4P"},
    {"QueenTakesLightBishop", "rn1qkbnr/ppp1pppp/8/3p4/4P1b1/8/PPPP1PPP/RNBQKBNR w KQkq - 1 3", "d1g4", "d1- g4Q"},
    {"RookTakesDarkBishopEndgame", kRookTakesDarkBishopFen, "e1e5", "e1- e5R"},
    {"BlackRookTakesLightBishopEndgame", "3rk3/8/8/3B4/8/8/8/4K3 b - - 0 1", "d8d5", "d8- d5r"},
    {"BishopTakesRookOnA8", kBishopTakesRookFen, "g2a8", "g2- a8B"},
    {"RookTakesRookOnH1", kRookTakesRookOnH1Fen, "h8h1", "h8- h1r"},
    {"RookTakesRookA1xA8", "r3k3/8/8/8/8/8/8/R3K3 w Qq - 0 1", "a1a8", "a1- a8R"},
    {"WhiteEnPassant", kWhiteEnPassantFen, "e5f6", "e5- f6P f5-"},
    {"BlackEnPassant", kBlackEnPassantFen, "e4d3", "e4- d3p d4-"},
    {"WhiteEnPassantEndgame", kWhiteEnPassantEndgameFen, "b5a6", "b5- a6P a5-"},
    {"BlackEnPassantMiddlegame", kBlackEnPassantMiddlegameFen, "c4b3", "c4- b3p b4-"},
    {"WhiteCastlesKingside", kCastlingWhiteFen, "e1g1", "e1- g1K h1- f1R"},
    {"WhiteCastlesQueenside", kCastlingWhiteFen, "e1c1", "e1- c1K a1- d1R"},
    {"BlackCastlesKingside", kCastlingBlackFen, "e8g8", "e8- g8k h8- f8r"},
    {"BlackCastlesQueenside", kCastlingBlackFen, "e8c8", "e8- c8k a8- d8r"},
    {"WhiteCastlesQueensideEndgame", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", "e1- c1K a1- d1R"},
    {"BlackCastlesKingsideMiddlegame", "r3k2r/8/8/8/8/8/8/2N1K1N1 b kq - 0 1", "e8g8", "e8- g8k h8- f8r"},
};
// clang-format on

class PlayMove : public testing::TestWithParam<MoveCase> {};

TEST_P(PlayMove, ChangesItsSquaresAndUndoRestoresBoardAndSummary) {
  const MoveCase& c = GetParam();
  expectPlayedAndTakenBack(c.fen, c.moveText, c.changes);
}

TEST_P(PlayMove, KeptSummaryEqualsOneBuiltFromTheNewBoard) {
  const MoveCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const move m = moveFromText(c.moveText, s);
  evalData summary = fullEvalData(s.board);
  executeMove(s.board, m, &summary);
  const evalData rebuilt = fullEvalData(s.board);
  ASSERT_EQ(rebuilt.gamestate, summary.gamestate) << "a case must not cross a phase threshold";
  EXPECT_EQ(evalText(summary), evalText(rebuilt));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayMove, testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Summaries worked out by hand from the placement tables, so that a fault
// shared by the incremental update and the full build still shows.
struct SummaryCase {
  const char* name;
  const char* fen;
  const char* moveText;
  SummaryDelta delta;
  std::array<int, 4> kings;  // after the move: white file, rank, black file, rank
};
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name << " " << c.moveText; }

// clang-format off
const SummaryCase kSummaryCases[] = {
    // Pawn e2 -100 -> e4 200.
    {"WhiteDoubleStepOpening", kInitialFen, "e2e4", {0, 0, 300, 0, 0, 0, 0}, {4, 0, 4, 7}},
    // Pawn e5 280 -> f6 250; the black pawn on f5 (-100) leaves.
    {"WhiteEnPassantOpening", kWhiteEnPassantFen, "e5f6", {1000, 0, 70, 0, -1, 0, 0}, {4, 0, 4, 7}},
    // Pawn e4 -280 -> d3 -400; the white pawn on d4 (200) leaves.
    {"BlackEnPassantOpening", kBlackEnPassantFen, "e4d3", {-1000, 0, -320, -1, 0, 0, 0}, {4, 0, 4, 7}},
    // Endgame pawns: b5 170 -> a6 450; the black pawn on a5 (-250) leaves.
    {"WhiteEnPassantEndgame", kWhiteEnPassantEndgameFen, "b5a6", {1000, 0, 530, 0, -1, 0, 0}, {4, 0, 4, 7}},
    // Pawn c4 -170 -> b3 -120; the white pawn on b4 (-50) leaves.
    {"BlackEnPassantMiddlegame", kBlackEnPassantMiddlegameFen, "c4b3", {-1000, 0, 100, -1, 0, 0, 0}, {4, 0, 4, 7}},
    // Halved knight: b1 -50 -> c3 20.
    {"KnightEndgame", kKnightEndgameWhiteFen, "b1c3", {0, 0, 70, 0, 0, 0, 0}, {4, 0, 4, 7}},
    // Bishop g2 20 -> a8 -25; the rook scores 0 in the opening.
    {"BishopTakesRookOnA8", kBishopTakesRookFen, "g2a8", {5100, -5100, -45, 0, 0, 0, 0}, {4, 0, 4, 7}},
    // King e1 -150 -> g1 100; rooks score 0 in the opening.
    {"WhiteCastlesKingsideOpening", kCastlingWhiteFen, "e1g1", {0, 0, 250, 0, 0, 0, 0}, {6, 0, 4, 7}},
    // King e8 150 -> c8 -50.
    {"BlackCastlesQueensideOpening", kCastlingBlackFen, "e8c8", {0, 0, -200, 0, 0, 0, 0}, {4, 0, 2, 7}},
    // Rooks and bishops: 50 and 0 on every square in the endgame.
    {"RookTakesDarkBishopEndgame", kRookTakesDarkBishopFen, "e1e5", {3330, -3330, 0, 0, 0, -1, 0}, {6, 0, 4, 7}},
    {"RookTakesRookOnH1Endgame", kRookTakesRookOnH1Fen, "h8h1", {-5100, -5100, -50, 0, 0, 0, 0}, {4, 0, 4, 7}},
    // Pawn d3 150 -> e4 200; the black knight on e4 (-160) leaves.
    {"PawnTakesKnightMiddlegame", kMiddlegameFen, "d3e4", {3200, -3200, 210, 0, 0, 0, 0}, {4, 0, 4, 7}},
    // King e1 0 -> d2 50.
    {"WhiteKingStepMiddlegame", kMiddlegameFen, "e1d2", {0, 0, 50, 0, 0, 0, 0}, {3, 1, 4, 7}},
    // King e8 0 -> d7 -50.
    {"BlackKingStepEndgame", "4k3/8/8/8/8/8/8/1N2K3 b - - 0 1", "e8d7", {0, 0, -50, 0, 0, 0, 0}, {4, 0, 3, 6}},
};
// clang-format on

class KeptSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(KeptSummary, MovesByTheHandWorkedDifference) {
  const SummaryCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const move m = moveFromText(c.moveText, s);
  const evalData before = fullEvalData(s.board);
  evalData expected = plus(before, c.delta);
  expected.whiteKingFile = c.kings[0];
  expected.whiteKingRank = c.kings[1];
  expected.blackKingFile = c.kings[2];
  expected.blackKingRank = c.kings[3];
  evalData summary = before;
  executeMove(s.board, m, &summary);
  EXPECT_EQ(evalText(summary), evalText(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptSummary, testing::ValuesIn(kSummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Promotions. The kept summary deliberately differs from a rebuilt one: the
// pawn's placement score moves to the promotion square, the new piece's own
// score is never added, and the bishop counts ignore a promoted bishop.

struct PromotionCase {
  const char* name;
  const char* fen;
  const char* moveText;  // with the chosen piece as fifth letter
  const char* changes;
  SummaryDelta delta;
};
void PrintTo(const PromotionCase& c, std::ostream* os) { *os << c.name << " " << c.moveText; }

// clang-format off
const PromotionCase kPromotionCases[] = {
    // Endgame pawn b7 700 -> b8 0.
    {"WhiteToQueen", kWhitePromotesEndgameFen, "b7b8q", "b7- b8Q", {7800, 8800, -700, -1, 0, 0, 0}},
    {"WhiteToRook", kWhitePromotesEndgameFen, "b7b8r", "b7- b8R", {4100, 5100, -700, -1, 0, 0, 0}},
    {"WhiteToBishop", kWhitePromotesEndgameFen, "b7b8b", "b7- b8B", {2330, 3330, -700, -1, 0, 0, 0}},
    {"WhiteToKnight", kWhitePromotesEndgameFen, "b7b8n", "b7- b8N", {2200, 3200, -700, -1, 0, 0, 0}},
    // Middlegame pawn b7 400 -> a8 0, and the rook on a8 (-50) leaves.
    {"WhiteTakesRookToQueen", kWhiteTakesOnA8MiddlegameFen, "b7a8q", "b7- a8Q", {12900, 3700, -350, -1, 0, 0, 0}},
    {"WhiteTakesRookToRook", kWhiteTakesOnA8MiddlegameFen, "b7a8r", "b7- a8R", {9200, 0, -350, -1, 0, 0, 0}},
    {"WhiteTakesRookToBishop", kWhiteTakesOnA8MiddlegameFen, "b7a8b", "b7- a8B", {7430, -1770, -350, -1, 0, 0, 0}},
    {"WhiteTakesRookToKnight", kWhiteTakesOnA8MiddlegameFen, "b7a8n", "b7- a8N", {7300, -1900, -350, -1, 0, 0, 0}},
    // Opening pawn g2 -400 -> g1 0.
    {"BlackToQueen", kBlackPromotesOpeningFen, "g2g1q", "g2- g1q", {-7800, 8800, 400, 0, -1, 0, 0}},
    {"BlackToRook", kBlackPromotesOpeningFen, "g2g1r", "g2- g1r", {-4100, 5100, 400, 0, -1, 0, 0}},
    {"BlackToBishop", kBlackPromotesOpeningFen, "g2g1b", "g2- g1b", {-2330, 3330, 400, 0, -1, 0, 0}},
    {"BlackToKnight", kBlackPromotesOpeningFen, "g2g1n", "g2- g1n", {-2200, 3200, 400, 0, -1, 0, 0}},
    // Endgame pawn g2 -700 -> h1 0, and the rook on h1 (50) leaves.
    {"BlackTakesRookToQueen", kBlackTakesOnH1EndgameFen, "g2h1q", "g2- h1q", {-12900, 3700, 650, 0, -1, 0, 0}},
    {"BlackTakesRookToRook", kBlackTakesOnH1EndgameFen, "g2h1r", "g2- h1r", {-9200, 0, 650, 0, -1, 0, 0}},
    {"BlackTakesRookToBishop", kBlackTakesOnH1EndgameFen, "g2h1b", "g2- h1b", {-7430, -1770, 650, 0, -1, 0, 0}},
    {"BlackTakesRookToKnight", kBlackTakesOnH1EndgameFen, "g2h1n", "g2- h1n", {-7300, -1900, 650, 0, -1, 0, 0}},
    // A captured bishop leaves its count; the promoted one never joins.
    {"WhiteTakesLightBishopToKnight", "2b1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7c8n", "b7- c8N",
     {5530, -130, -700, -1, 0, 0, -1}},
    {"BlackTakesDarkBishopToBishop", "4k3/8/8/8/8/8/1p6/2B1K3 b - - 0 1", "b2c1b", "b2- c1b",
     {-5660, 0, 700, 0, -1, -1, 0}},
};
// clang-format on

class PlayPromotion : public testing::TestWithParam<PromotionCase> {};

TEST_P(PlayPromotion, ChangesItsSquaresAndUndoRestoresBoardAndSummary) {
  const PromotionCase& c = GetParam();
  expectPlayedAndTakenBack(c.fen, c.moveText, c.changes);
}

TEST_P(PlayPromotion, KeptSummaryKeepsThePawnsPlacement) {
  const PromotionCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const move m = moveFromText(c.moveText, s);
  const evalData before = fullEvalData(s.board);
  evalData summary = before;
  executeMove(s.board, m, &summary);
  EXPECT_EQ(evalText(summary), evalText(plus(before, c.delta)));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayPromotion, testing::ValuesIn(kPromotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The promotion byte chooses the piece; anything but 'n', 'b' or 'r' gives
// a queen, in the colour of the pawn.
struct PromotionByteCase {
  const char* name;
  const char* fen;
  const char* moveText;
  char promotion;
  char placed;
};
void PrintTo(const PromotionByteCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kBlackPromotesOnH1Fen = "4k3/8/8/8/8/8/7p/4K3 b - - 0 1";

// clang-format off
const PromotionByteCase kPromotionByteCases[] = {
    {"WhiteLowerCaseKnight", kWhitePromotesEndgameFen, "b7b8", 'n', 'N'},
    {"WhiteLowerCaseBishop", kWhitePromotesEndgameFen, "b7b8", 'b', 'B'},
    {"WhiteLowerCaseRook", kWhitePromotesEndgameFen, "b7b8", 'r', 'R'},
    {"WhiteNoPromotionMark", kWhitePromotesEndgameFen, "b7b8", 'X', 'Q'},
    {"WhiteUpperCaseKnight", kWhitePromotesEndgameFen, "b7b8", 'N', 'Q'},
    {"WhiteUpperCaseRook", kWhitePromotesEndgameFen, "b7b8", 'R', 'Q'},
    {"WhiteOtherByte", kWhitePromotesEndgameFen, "b7b8", '?', 'Q'},
    {"BlackLowerCaseRook", kBlackPromotesOnH1Fen, "h2h1", 'r', 'r'},
    {"BlackLowerCaseKnight", kBlackPromotesOnH1Fen, "h2h1", 'n', 'n'},
    {"BlackLowerCaseBishop", kBlackPromotesOnH1Fen, "h2h1", 'b', 'b'},
    {"BlackNoPromotionMark", kBlackPromotesOnH1Fen, "h2h1", 'X', 'q'},
    {"BlackUpperCaseBishop", kBlackPromotesOnH1Fen, "h2h1", 'B', 'q'},
};
// clang-format on

class PromotionByte : public testing::TestWithParam<PromotionByteCase> {};

TEST_P(PromotionByte, ChoosesThePiecePutDown) {
  const PromotionByteCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  move m = moveFromText(c.moveText, s);
  m.promotion = c.promotion;
  const int target = m.toFile * 8 + m.toRank;
  executeMove(s.board, m);
  EXPECT_EQ(s.board[target], c.placed);
  undoMove(s.board, m);
  EXPECT_EQ(boardText(s.board), boardText(setupFromFen(c.fen).board));
}

INSTANTIATE_TEST_SUITE_P(Cases, PromotionByte, testing::ValuesIn(kPromotionByteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

// A record that claims en passant for a king: undoMove complains, puts back
// only the two squares of the move (the castled rook stays), and takes back
// a white pawn as for a black en passant capture on the target file.
TEST(UndoMove, EnPassantRecordOfAKingIsHalfUndoneSilently) {
  setup s = setupFromFen(kCastlingWhiteFen);
  const std::string before = boardText(s.board);
  const move castling = moveFromText("e1g1", s);
  const evalData summaryBefore = fullEvalData(s.board);
  evalData summary = summaryBefore;
  executeMove(s.board, castling, &summary);

  move flagged = castling;
  flagged.enPassant = 1;
  const std::string output = captureOutput([&] { undoMove(s.board, flagged, &summary); });

  EXPECT_EQ(output, "");
  EXPECT_EQ(boardText(s.board), withChanges(before, "h1- f1R"));
  // A white pawn on g4 scores -50 in the opening.
  EXPECT_EQ(evalText(summary), evalText(plus(summaryBefore, {1000, 0, -50, 1, 0, 0, 0})));
}

}  // namespace
}  // namespace engine
