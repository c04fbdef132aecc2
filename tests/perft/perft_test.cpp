// Perft: leaves of the legal-move tree counted with the engine's generator,
// compared with the published counts of tests/perft/positions.tsv (queen
// promotions only), and of tests/perft/positions960.tsv for back ranks
// shuffled (the 960 positions of the public Chess960 table, one from each
// start, set up from their HAha-style FENs; rows whose trees hold an
// under-promotion are left out). Rows above QUICK_LIMIT
// leaves run only when PERFT_DEEP is set in the environment, which the
// `slow` test does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "movegen/perft.h"
#include "perft/perft_positions.h"
#include "session/setup_position.h"
#include "state/castling.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::perftRow;
using testing_support::readPerftFile;
using testing_support::setup;
using testing_support::setupFromFen;

constexpr std::uint64_t QUICK_LIMIT = 1200000;

std::vector<perftRow> rowsWhere(bool deep, const char* path = PERFT_POSITIONS) {
  std::vector<perftRow> chosen;
  for (const perftRow& row : readPerftFile(path).rows) {
    if ((row.nodes > QUICK_LIMIT) == deep) chosen.push_back(row);
  }
  return chosen;
}

std::vector<perftRow> quickRows() { return rowsWhere(false); }
std::vector<perftRow> deepRows() { return std::getenv("PERFT_DEEP") ? rowsWhere(true) : std::vector<perftRow>{}; }

void expectLeaves(const perftRow& row) {
  setup s = setupFromFen(row.fen);
  const std::string boardBefore = boardText(s.board);
  EXPECT_EQ(perft(s.board, s.lastMove, s.side, row.depth, findKings(s.board)), row.nodes) << row.fen;
  EXPECT_EQ(boardText(s.board), boardBefore);
}

std::vector<perftRow> quick960Rows() { return rowsWhere(false, PERFT_POSITIONS_960); }
std::vector<perftRow> deep960Rows() {
  return std::getenv("PERFT_DEEP") ? rowsWhere(true, PERFT_POSITIONS_960) : std::vector<perftRow>{};
}

// Set up as a client sets it up: the layout of the castling pieces comes
// with the position.
void expectLeaves960(const perftRow& row) {
  char board[64];
  move lastMove{};
  char side = 'W';
  ASSERT_EQ(setUpPosition(row.fen.c_str(), board, &lastMove, &side), 1) << row.fen;
  const std::string boardBefore = boardText(board);
  EXPECT_EQ(perft(board, lastMove, side, row.depth, findKings(board)), row.nodes) << row.fen;
  EXPECT_EQ(boardText(board), boardBefore);
  setCastlingLayout(usualCastling());
}

class PerftQuick : public testing::TestWithParam<perftRow> {};
TEST_P(PerftQuick, CountsThePublishedLeaves) { expectLeaves(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rows, PerftQuick, testing::ValuesIn(quickRows()),
                         [](const auto& info) { return info.param.name; });

class PerftDeep : public testing::TestWithParam<perftRow> {};
TEST_P(PerftDeep, CountsThePublishedLeaves) { expectLeaves(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rows, PerftDeep, testing::ValuesIn(deepRows()),
                         [](const auto& info) { return info.param.name; });
// Without PERFT_DEEP the deep rows are not registered at all.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PerftDeep);

// One case for the whole table: two thousand rows of a few leaves each.
TEST(Perft960, CountsThePublishedLeavesOfEveryQuickRow) {
  const std::vector<perftRow> rows = quick960Rows();
  ASSERT_GT(rows.size(), 960u);
  for (const perftRow& row : rows) {
    SCOPED_TRACE(row.name);
    expectLeaves960(row);
  }
}

class Perft960Deep : public testing::TestWithParam<perftRow> {};
TEST_P(Perft960Deep, CountsThePublishedLeaves) { expectLeaves960(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rows, Perft960Deep, testing::ValuesIn(deep960Rows()),
                         [](const auto& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Perft960Deep);

TEST(PerftFile, EveryLineIsARow960) {
  const testing_support::perftFile file = readPerftFile(PERFT_POSITIONS_960);
  ASSERT_EQ(file.opened, 1) << PERFT_POSITIONS_960;
  EXPECT_TRUE(file.malformed.empty()) << testing::PrintToString(file.malformed);
  // Every one of the table's 960 positions is set up at least once.
  EXPECT_EQ(file.rows.back().position, 960);
}

TEST(PerftFile, EveryLineIsARow) {
  const testing_support::perftFile file = readPerftFile(PERFT_POSITIONS);
  ASSERT_EQ(file.opened, 1) << PERFT_POSITIONS;
  EXPECT_TRUE(file.malformed.empty()) << testing::PrintToString(file.malformed);
  EXPECT_FALSE(quickRows().empty());
}

struct divideResult {
  std::vector<std::string> moves;
  std::vector<std::uint64_t> leaves;
};

void collect(const move& m, std::uint64_t leaves, void* context) {
  auto* result = static_cast<divideResult*>(context);
  result->moves.push_back({static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank),
                           static_cast<char>('a' + m.toFile), static_cast<char>('1' + m.toRank)});
  result->leaves.push_back(leaves);
}

TEST(PerftDivide, EachOpeningMoveHasTwentyReplies) {
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  divideResult result;
  EXPECT_EQ(perftDivide(s.board, s.lastMove, s.side, 2, findKings(s.board), collect, &result), 400u);
  EXPECT_EQ(result.moves.size(), 20u);
  for (std::size_t i = 0; i < result.leaves.size(); ++i) EXPECT_EQ(result.leaves[i], 20u) << result.moves[i];
}

TEST(PerftDivide, DepthOneCountsEachLegalMoveOnce) {
  // In check from the rook: only the three king steps off the e-file are legal.
  setup s = setupFromFen("4r2k/8/8/8/8/8/8/4K3 w - - 0 1");
  divideResult result;
  EXPECT_EQ(perftDivide(s.board, s.lastMove, s.side, 1, findKings(s.board), collect, &result), 4u);
  EXPECT_EQ(result.moves, (std::vector<std::string>{"e1d1", "e1d2", "e1f2", "e1f1"}));
  EXPECT_EQ(result.leaves, (std::vector<std::uint64_t>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace engine
