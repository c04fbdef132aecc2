// End-of-game tests: mate and stalemate found by trying every move, and too
// little material left to mate.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rules/game_end.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::kInitialFen;
using testing_support::moveFromText;
using testing_support::playMoves;
using testing_support::setup;
using testing_support::setupFromFen;

// One position for isMate: fen is set up, the moves in played are made on it (an empty string
// makes none), and the result is compared with expected. The last two rows hold the same pieces
// and differ only in the en passant field. With d6 the capture e5d6 is White's one move, giving 0;
// with "-" nothing is left and the answer is 1.
struct MateCase {
  const char* name;
  const char* fen;
  const char* played;
  int expected;  // 0 a move exists, 1 stalemate, 2 White mated, 3 Black mated
};
// GoogleTest finds this overload through the namespace of MateCase, so it has to stay beside the
// struct; failures then show the row's name instead of raw bytes.
void PrintTo(const MateCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const MateCase kMateCases[] = {
    {"InitialPosition", kInitialFen, "", 0},
    {"FoolsMate", kInitialFen, "f2f3 e7e5 g2g4 d8h4", 2},
    {"BackRankMate", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "", 3},
    {"SmotheredMate", "6rk/5Npp/8/8/8/8/8/6K1 b - - 0 1", "", 3},
    {"QueenStalemate", "k7/8/1Q6/8/8/8/8/7K b - - 0 1", "", 1},
    {"CheckedKingTakesTheChecker", "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "", 0},
    {"CheckedKingHasSquaresLeft", "4k3/8/8/8/8/8/8/r3K2R w - - 0 1", "", 0},
    {"OnlyMoveIsEnPassant", "6r1/8/4k3/3pP3/8/5n2/8/7K w - d6 0 1", "", 0},
    {"SamePositionWithoutTheDoubleStep", "6r1/8/4k3/3pP3/8/5n2/8/7K w - - 0 1", "", 1},
};
// clang-format on

class IsMate : public testing::TestWithParam<MateCase> {};

TEST_P(IsMate, TellsMateFromStalemate) {
  const MateCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  playMoves(s, c.played);
  // Taken after playMoves, so the later comparison is with the position isMate was given and not
  // with the FEN.
  const std::string before = boardText(s.board);
  EXPECT_EQ(isMate(s.board, s.lastMove), c.expected);
  // Moves tried during the search must all be taken back, whether or not one of them turned out to
  // be legal.
  EXPECT_EQ(boardText(s.board), before);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, IsMate, testing::ValuesIn(kMateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Here expected is 1 when too little is left to mate and 0 otherwise. A lone bishop or knight on
// either side gives 1. Two minor pieces already give 0, even two knights on one side, and so does
// a single pawn.
struct MaterialCase {
  const char* name;
  const char* fen;
  int expected;
};
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const MaterialCase kMaterialCases[] = {
    {"BareKings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1},
    {"KingAndBishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 1},
    {"KingAndKnight", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 1},
    {"BlackKingAndKnight", "1n2k3/8/8/8/8/8/8/4K3 w - - 0 1", 1},
    {"TwoKnights", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 0},
    {"BishopEach", "2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0},
    {"KnightAgainstBishop", "2b1k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 0},
    {"KingAndRook", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 0},
    {"KingAndQueen", "3qk3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
    {"WhitePawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0},
    {"BlackPawn", "4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", 0},
    {"PawnBesideAKnight", "4k3/8/8/8/8/8/7P/1N2K3 w - - 0 1", 0},
};
// clang-format on

class InsufficientMaterial : public testing::TestWithParam<MaterialCase> {};

TEST_P(InsufficientMaterial, ByPiecesLeft) {
  const MaterialCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  EXPECT_EQ(insufficientMaterial(s.board), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsufficientMaterial, testing::ValuesIn(kMaterialCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checked while compiling, so a changed constant stops the build before any row can run.
static_assert(MINMATINGVAL == 5100, "a rook and a pawn's worth more");

}  // namespace
}  // namespace engine
