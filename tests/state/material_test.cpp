// Piece values, placement scores by phase and colour, the phase thresholds,
// and the evalData summary built from a whole board.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "state/material.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::captureOutput;
using testing_support::setup;
using testing_support::setupFromFen;

// One letter and its signed score: upper case is White and counts up, lower case is Black and
// counts down, so summing a board gives White's lead. Kings and bytes that are no piece must score
// 0, which lets a sum run over all 64 squares without testing for empty ones.
struct PieceValueCase {
  const char* name;
  char piece;
  int value;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const PieceValueCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const PieceValueCase kPieceValueCases[] = {
    {"WhitePawn", 'P', 1000},    {"WhiteKnight", 'N', 3200}, {"WhiteBishop", 'B', 3330},
    {"WhiteRook", 'R', 5100},    {"WhiteQueen", 'Q', 8800},  {"WhiteKing", 'K', 0},
    {"BlackPawn", 'p', -1000},   {"BlackKnight", 'n', -3200}, {"BlackBishop", 'b', -3330},
    {"BlackRook", 'r', -5100},   {"BlackQueen", 'q', -8800}, {"BlackKing", 'k', 0},
    {"EmptySquare", '-', 0},     {"OtherLetter", 'x', 0},    {"NulByte", '\0', 0},
};
// clang-format on

class PieceValue : public testing::TestWithParam<PieceValueCase> {};

TEST_P(PieceValue, IsTheTableValue) {
  const PieceValueCase& c = GetParam();
  EXPECT_EQ(pieceValue(c.piece), c.value);
}

// The lambda turns each case name into the end of a test name, as in
// Cases/PieceValue.IsTheTableValue/WhitePawn. Names therefore have to be unique within the table
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PieceValue, testing::ValuesIn(kPieceValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Placement scores. A white piece reads its table upside down (row 7 - rank),
// a black one straight and negated; the knight table is not symmetric top to
// bottom, so a wrong flip shows on d4 and d5.

struct PlacementCase {
  const char* name;
  // Both count from 0, so a1 is 0, 0 and d4 is 3, 3.
  int file, rank;
  char piece;
  // 1 is the opening, 2 the middlegame and 3 the endgame.
  int gamestate;
  // Signed from White's side. A white knight on d5 reads row 7 - 4 = 3 and a black one on d4 reads
  // row 3 directly, so they get 160 and -160 from the same entry. In the endgame the knight's
  // entry is halved, which makes the black one -80.
  int value;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const PlacementCase kPlacementCases[] = {
    {"WhiteKnightD4Opening", 3, 3, 'N', 1, 120},
    {"WhiteKnightD4Middlegame", 3, 3, 'N', 2, 120},
    {"WhiteKnightD4EndgameHalved", 3, 3, 'N', 3, 60},
    {"WhiteKnightD5Opening", 3, 4, 'N', 1, 160},
    {"BlackKnightD4Opening", 3, 3, 'n', 1, -160},
    {"BlackKnightD4Endgame", 3, 3, 'n', 3, -80},
    {"BlackKnightD5Middlegame", 3, 4, 'n', 2, -120},
    {"BlackKnightD5Endgame", 3, 4, 'n', 3, -60},
    {"WhiteKnightA1Endgame", 0, 0, 'N', 3, -70},
    {"BlackKnightA1Endgame", 0, 0, 'n', 3, 50},
    {"WhiteKingG1Opening", 6, 0, 'K', 1, 100},
    {"WhiteKingG1Middlegame", 6, 0, 'K', 2, 0},
    {"WhiteKingG1Endgame", 6, 0, 'K', 3, 0},
    {"BlackKingG8Opening", 6, 7, 'k', 1, -100},
    {"BlackKingC8Opening", 2, 7, 'k', 1, -50},
    {"BlackKingB7Opening", 1, 6, 'k', 1, 200},
    {"WhiteKingA2Opening", 0, 1, 'K', 1, -150},
    {"WhiteKingE4Opening", 4, 3, 'K', 1, -500},
    {"WhiteKingD4Endgame", 3, 3, 'K', 3, 150},
    {"BlackKingE5Middlegame", 4, 4, 'k', 2, -150},
    {"BlackKingB2Endgame", 1, 1, 'k', 3, -50},
    {"WhitePawnA7Opening", 0, 6, 'P', 1, 300},
    {"WhitePawnA7Middlegame", 0, 6, 'P', 2, 300},
    {"WhitePawnA7Endgame", 0, 6, 'P', 3, 800},
    {"BlackPawnA2Opening", 0, 1, 'p', 1, -300},
    {"BlackPawnA2Endgame", 0, 1, 'p', 3, -800},
    {"WhitePawnE2Opening", 4, 1, 'P', 1, -100},
    {"WhitePawnE4Opening", 4, 3, 'P', 1, 200},
    {"WhitePawnD3Endgame", 3, 2, 'P', 3, -10},
    {"BlackPawnD6Endgame", 3, 5, 'p', 3, 10},
    {"BlackPawnF5Middlegame", 5, 4, 'p', 2, -100},
    {"WhiteBishopC1Opening", 2, 0, 'B', 1, -50},
    {"WhiteBishopD4Opening", 3, 3, 'B', 1, 60},
    {"WhiteBishopB2Opening", 1, 1, 'B', 1, 20},
    {"BlackBishopB7Opening", 1, 6, 'b', 1, -20},
    {"BlackBishopH8Opening", 7, 7, 'b', 1, 25},
    {"WhiteBishopD4Middlegame", 3, 3, 'B', 2, 0},
    {"BlackBishopB7Endgame", 1, 6, 'b', 3, 0},
    {"WhiteRookA1Opening", 0, 0, 'R', 1, 0},
    {"WhiteRookA1Middlegame", 0, 0, 'R', 2, 50},
    {"WhiteRookD5Endgame", 3, 4, 'R', 3, 50},
    {"BlackRookH8Opening", 7, 7, 'r', 1, 0},
    {"BlackRookH8Middlegame", 7, 7, 'r', 2, -50},
    {"BlackRookD5Endgame", 3, 4, 'r', 3, -50},
    {"WhiteQueenD1Opening", 3, 0, 'Q', 1, 0},
    {"WhiteQueenH5Middlegame", 7, 4, 'Q', 2, 50},
    {"BlackQueenD8Endgame", 3, 7, 'q', 3, -50},
    {"EmptySquareOpening", 3, 3, '-', 1, 0},
    {"EmptySquareEndgame", 3, 3, '-', 3, 0},
    {"OtherLetterMiddlegame", 3, 3, 'x', 2, 0},
};
// clang-format on

class PositionalValue : public testing::TestWithParam<PlacementCase> {};

// Checks the score and also that the lookup prints nothing, for pieces, empty squares and unknown
// letters alike.
TEST_P(PositionalValue, ScoresThePieceOnItsSquare) {
  const PlacementCase& c = GetParam();
  int value = 0;
  // The lambda writes the score through its reference capture while captureOutput collects
  // whatever is printed, so one call yields both results to compare.
  const std::string output = captureOutput([&] { value = positionalValue(c.file, c.rank, c.piece, c.gamestate); });
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(output, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionalValue, testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A phase outside 1 to 3, paired with different pieces and an empty square to show that the zero
// score does not depend on what stands there.
struct BadPhaseCase {
  const char* name;
  int gamestate;
  char piece;
};
void PrintTo(const BadPhaseCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const BadPhaseCase kBadPhaseCases[] = {
    {"PhaseZeroKnight", 0, 'N'},
    {"PhaseFourBlackQueen", 4, 'q'},
    {"PhaseFourWhitePawn", 4, 'P'},
    {"NegativePhaseKing", -1, 'K'},
    {"PhaseZeroEmptySquare", 0, '-'},
};
// clang-format on

class PositionalValueBadPhase : public testing::TestWithParam<BadPhaseCase> {};

// The square is d4, where a white knight scores 120 in phases 1 and 2 and 60 in phase 3. A zero
// for it therefore shows that the bad phase was not treated as one of the real ones.
TEST_P(PositionalValueBadPhase, ScoresZeroSilently) {
  const BadPhaseCase& c = GetParam();
  // Starts at 1 so that the expected 0 can only have come from the call.
  int value = 1;
  const std::string output = captureOutput([&] { value = positionalValue(3, 3, c.piece, c.gamestate); });
  EXPECT_EQ(value, 0);
  EXPECT_EQ(output, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionalValueBadPhase, testing::ValuesIn(kBadPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Phase from non-pawn material.

struct PhaseCase {
  const char* name;
  // The total of both sides without signs, unlike the material balance. A rook each is 2 * 5100 =
  // 10200, and the full set is 2 * (2 * 3200 + 2 * 3330 + 2 * 5100 + 8800) = 64120.
  int nonPawnMaterial;
  // The phase number rises as material falls.
  int gamestate;
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const PhaseCase kPhaseCases[] = {
    {"NoPieces", 0, 3},
    {"RookEachSide", 10200, 3},
    {"EndgameLimit", 14000, 3},
    {"MiddlegameLowerLimit", 14001, 2},
    {"RookAndKnightEachSide", 16600, 2},
    {"MiddlegameUpperLimit", 20000, 2},
    {"OpeningLowerLimit", 20001, 1},
    {"AllPieces", 64120, 1},
};
// clang-format on

class GamestateFor : public testing::TestWithParam<PhaseCase> {};

// Each limit is tried on both sides: 14000 is still phase 3 and 14001 is phase 2, 20000 is still
// phase 2 and 20001 is phase 1. Moving a threshold by one, or swapping a strict comparison for an
// inclusive one, fails a case.
TEST_P(GamestateFor, FollowsTheThresholds) {
  const PhaseCase& c = GetParam();
  EXPECT_EQ(gamestateFor(c.nonPawnMaterial), c.gamestate);
}

INSTANTIATE_TEST_SUITE_P(Cases, GamestateFor, testing::ValuesIn(kPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The summary of a whole board. The king squares are the caller's to fill.

struct SummaryCase {
  const char* name;
  const char* fen;
  // Material and placement are White minus Black, while nonPawnMaterial and the bishop counts add
  // both sides together. With white bishops on a1 and b1 against one on h8, material is 6660 -
  // 3330 = 3330, nonPawnMaterial is 3 * 3330 = 9990, and two bishops are dark and one light.
  int material, nonPawnMaterial, placement, whitePawns, blackPawns, darkBishops, lightBishops, gamestate;
};
// Adds the FEN, so a failure report shows the position to set up again.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name << " {" << c.fen << "}"; }

// Joins the eight numbers into one labelled string, so a single comparison covers them and a
// mismatch shows the whole summary. The parameters are all int, so the compiler will not notice
// two swapped arguments; both calls must keep this order.
std::string summaryText(int material, int nonPawnMaterial, int placement, int whitePawns, int blackPawns,
                        int darkBishops, int lightBishops, int gamestate) {
  return "material " + std::to_string(material) + " nonPawn " + std::to_string(nonPawnMaterial) + " placement " +
         std::to_string(placement) + " pawns " + std::to_string(whitePawns) + "/" + std::to_string(blackPawns) +
         " bishops dark " + std::to_string(darkBishops) + " light " + std::to_string(lightBishops) + " phase " +
         std::to_string(gamestate);
}

// clang-format off
const SummaryCase kSummaryCases[] = {
    // Bishops: c1 and f8 dark, f1 and c8 light.
    {"InitialPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 64120, 0, 8, 8, 2, 2, 1},
    // Pawn e2 -100 -> e4 200.
    {"AfterKingPawnDoubleStep", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0, 64120, 300, 8, 8,
     2, 2, 1},
    {"TwoKingsAtHome", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 0, 0, 0, 0, 0, 3},
    // Endgame kings: d4 150, e8 0.
    {"TwoKingsWhiteCentralised", "4k3/8/8/8/3K4/8/8/8 w - - 0 1", 0, 0, 150, 0, 0, 0, 0, 3},
    // Rooks 50 and -50, knight d4 120, knight g8 100, kings on their back ranks 0.
    {"RookAndKnightEachSide", "r3k1n1/8/8/8/3N4/8/8/R3K3 w - - 0 1", 0, 16600, 220, 0, 0, 0, 0, 2},
    // Rooks cancel; pawn a7 800 in the endgame.
    {"RookEachSideAndAPawn", "r3k3/P7/8/8/8/8/8/4K2R w - - 0 1", 1000, 10200, 800, 1, 0, 0, 0, 3},
    // a1 and h8 dark, b1 light; bishops score 0 in the endgame.
    {"BishopsBySquareColour", "4k2b/8/8/8/8/8/8/BB2K3 w - - 0 1", 3330, 9990, 0, 0, 0, 2, 1, 3},
    // Bishops d4 60 and b2 -20, kings e1 -150 and e8 150, queens 0.
    {"QueensAndBishopsOpening", "q3k3/8/8/8/3B4/8/1b6/Q3K3 w - - 0 1", 0, 24260, 40, 0, 0, 2, 0, 1},
    // White pawns a2 200, b2 50, c2 -50; black pawns a7 -200, b7 -50.
    {"PawnsOnlyEndgame", "4k3/pp6/8/8/8/8/PPP5/4K3 w - - 0 1", 1000, 0, -50, 3, 2, 0, 0, 3},
};
// clang-format on

class BuildEvalData : public testing::TestWithParam<SummaryCase> {};

// Placement depends on the phase, and the phase on the non-pawn total of the whole board. With a
// rook each and a white pawn on a7, the total of 10200 gives phase 3, so the pawn scores 800;
// scored as middlegame it would give 300.
TEST_P(BuildEvalData, SumsTheBoard) {
  const SummaryCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  // Only the board is passed on, so the side to move, castling rights and en passant square in the
  // FEN have no bearing on the result.
  const evalData d = buildEvalData(s.board);
  // The king squares are left out of the comparison because the builder does not supply them.
  EXPECT_EQ(summaryText(d.material, d.nonPawnMaterial, d.placement, d.whitePawns, d.blackPawns, d.darkBishops,
                        d.lightBishops, d.gamestate),
            summaryText(c.material, c.nonPawnMaterial, c.placement, c.whitePawns, c.blackPawns, c.darkBishops,
                        c.lightBishops, c.gamestate));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildEvalData, testing::ValuesIn(kSummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
