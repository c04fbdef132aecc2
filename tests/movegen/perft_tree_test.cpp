// Invariants checked at every node of the perft trees of the positions in
// tests/perft/positions.tsv: keys carried move by move, make and unmake,
// the unordered move list against the ordered one,
// check evasions against the king-safe moves, the legality test of a given
// move against the generator on every pair of squares, the square screens
// in front of the check test, and the outward attack test of castling
// against a scan of the attacking pieces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "movegen/move_stack.h"
#include "perft/perft_positions.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "rules/vectors.h"
#include "state/castling.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::evalText;
using testing_support::fullEvalData;
using testing_support::perftRow;
using testing_support::readPerftFile;
using testing_support::setup;
using testing_support::setupFromFen;

constexpr int TREE_DEPTH = 3;
constexpr int TREE_POSITIONS_960 = 12;
constexpr std::size_t FINDINGS_SHOWN = 20;

std::string squareName(int file, int rank) { return {static_cast<char>('a' + file), static_cast<char>('1' + rank)}; }

std::string moveText(const move& m) { return squareName(m.fromFile, m.fromRank) + squareName(m.toFile, m.toRank); }

int sameMove(const move& a, const move& b) {
  return a.fromFile == b.fromFile && a.fromRank == b.fromRank && a.toFile == b.toFile && a.toRank == b.toRank &&
         a.fiftyMoveCount == b.fiftyMoveCount && a.enPassant == b.enPassant && a.piece == b.piece &&
         a.captured == b.captured && a.promotion == b.promotion &&
         std::memcmp(a.castle, b.castle, sizeof a.castle) == 0 &&
         std::memcmp(a.castleLost, b.castleLost, sizeof a.castleLost) == 0 && a.castling == b.castling;
}

// The square a move is named by: a castling king's rook's when the layout is
// shuffled, as the squares of such a move are written and read.
int namedTarget(const move& m) { return (m.castling ? m.castling - 1 : m.toFile) * 8 + m.toRank; }

// Walks the legal-move tree to a fixed depth. Moves come from generate and
// are kept when the mover's king is not attacked afterwards, found by a scan
// of the board; everything that disagrees is written down with its path.
class TreeCheck {
 public:
  explicit TreeCheck(const setup& s) : lastMove_(s.lastMove), side_(s.side) {
    std::memcpy(board_, s.board, sizeof board_);
    data_ = fullEvalData(board_);
  }

  std::uint64_t walk(int depth) {
    std::uint64_t leaves = 0;
    node(lastMove_, side_, generateHashKey(board_, lastMove_, side_), depth, leaves);
    return leaves;
  }

  std::vector<std::string> findings;
  std::uint64_t findingCount = 0;
  std::uint64_t nodesInCheck = 0;
  std::uint64_t screened = 0;
  std::uint64_t castlings = 0;

 private:
  std::unique_ptr<moveStack> stack_ = std::make_unique<moveStack>();

  void note(const std::string& what) {
    ++findingCount;
    if (findings.size() >= FINDINGS_SHOWN) return;
    std::string where;
    for (const std::string& m : path_) where += m + " ";
    findings.push_back("after [" + where + "] " + what);
  }

  void node(move lastMove, char side, std::uint64_t key, int depth, std::uint64_t& leaves) {
    const char other = side == 'W' ? 'B' : 'W';
    const int recapture = makeCompactMoveTarget(lastMove.fromFile, lastMove.fromRank, lastMove.toFile, lastMove.toRank);
    const std::string boardAtEntry = boardText(board_);
    const std::string dataAtEntry = evalText(data_);

    move moves[256];
    int values[256];
    int status = -1;
    const int n = generate(lastMove, moves, values, board_, side, &status, NOVAL, recapture, 1, nullptr);
    if (status != GEN_OK) note("generate status " + std::to_string(status));
    // Perft counts from the unordered list: the same moves in the same order.
    move unordered[256];
    int unorderedStatus = -1;
    const int counted = pseudoLegalMoves(lastMove, unordered, board_, side, &unorderedStatus);
    if (counted != n || unorderedStatus != status) note("pseudoLegalMoves lists another number of moves");
    for (int i = 0; i < n && i < counted; ++i) {
      if (!sameMove(unordered[i], moves[i])) note("pseudoLegalMoves differs at " + moveText(moves[i]));
    }

    std::array<std::array<char, 64>, 64> safeListed{};
    const int moverInCheck = inCheckWrapper(side, board_);
    const kingSquares kingsBefore = findKings(board_);
    for (int i = 0; i < n; ++i) {
      const move m = moves[i];
      if (m.castling) ++castlings;
      executeMove(board_, m, &data_);
      path_.push_back(moveText(m));
      checkScreens(m, side, moverInCheck, kingsBefore);

      // Keys: the parent's key carried over the move equals the child's from scratch.
      if (modifyHashKey(key, m) != generateHashKey(board_, m, other)) note("modifyHashKey disagrees");
      const kingSquares kings = findKings(board_);
      if (kings.whiteKingFile != data_.whiteKingFile || kings.whiteKingRank != data_.whiteKingRank ||
          kings.blackKingFile != data_.blackKingFile || kings.blackKingRank != data_.blackKingRank) {
        note("summary lost a king: " + evalText(data_));
      }

      if (!inCheckWrapper(side, board_)) {
        safeListed[m.fromFile * 8 + m.fromRank][namedTarget(m)] = 1;
        if (depth == 1) {
          ++leaves;
          // Leaves get no children, but a leaf in check still gets its evasions compared.
          if (inCheckWrapper(other, board_)) compareEvasions(m, other);
        } else {
          node(m, other, generateHashKey(board_, m, other), depth - 1, leaves);
        }
      }

      path_.pop_back();
      undoMove(board_, m, &data_);
      if (boardText(board_) != boardAtEntry) note("undo of " + moveText(m) + " left another board");
      if (evalText(data_) != dataAtEntry) note("undo of " + moveText(m) + " left " + evalText(data_));
    }

    compareEvasions(lastMove, side);
    compareTactical(lastMove, side);
    checkLegality(lastMove, safeListed);
    if (depth > 1) compareSquareAttacks();
    if (boardText(board_) != boardAtEntry) note("the checks changed the board");
  }

  // The search and perft answer the check tests through square screens and
  // single lines where they can; every answer must be inCheck's. The screens
  // rely on neither king having moved, so the squares from before hold.
  void checkScreens(const move& m, char side, int moverInCheck, kingSquares kingsBefore) {
    const char other = side == 'W' ? 'B' : 'W';
    const kingSquares kings = findKings(board_);
    const int moverTruth = inCheckWrapper(side, board_), otherTruth = inCheckWrapper(other, board_);
    if (moverLeftInCheck(m, moverInCheck, side, board_, kings) != moverTruth) {
      note(moveText(m) + " own king: screened answer differs");
    }
    if (moverLeftInCheck(m, -1, side, board_, kings) != moverTruth) note(moveText(m) + " own king, unknown: differs");
    if (opponentLeftInCheck(m, other, board_, kings) != otherTruth) {
      note(moveText(m) + " other king: screened answer differs");
    }
    if (m.piece == 'K' || m.piece == 'k' || m.enPassant) return;
    const int own = side == 'W' ? kingsBefore.whiteKingFile * 8 + kingsBefore.whiteKingRank
                                : kingsBefore.blackKingFile * 8 + kingsBefore.blackKingRank;
    const int from = m.fromFile * 8 + m.fromRank;
    if (!moverInCheck && !mayExposeOwnKing(from, own)) {
      ++screened;
      if (moverTruth) note(moveText(m) + " cleared but exposes its own king");
    }
  }

  // The attack test of castling looks outward from the square; it must agree
  // with a scan of every piece of the attacking colour along its attack
  // vectors, on every square, for both colours.
  static int attackedByScan(int file, int rank, const char* board, int attackerIsWhite) {
    for (int square = 0; square < 64; ++square) {
      const char c = board[square];
      if (attackerIsWhite ? !isWhitePiece(c) : !isBlackPiece(c)) continue;
      for (const moveVector* node = getMoveVectorCapture(c, square / 8, square % 8); node; node = node->next) {
        for (int i = 0; i < node->count; ++i) {
          const int toFile = node->coordinates[i][2], toRank = node->coordinates[i][3];
          if (toFile == file && toRank == rank) return 1;
          if (board[toFile * 8 + toRank] != '-') break;
        }
      }
    }
    return 0;
  }

  void compareSquareAttacks() {
    for (int square = 0; square < 64; ++square) {
      const int file = square / 8, rank = square % 8;
      if (whiteIsPinned(file, rank, board_) != attackedByScan(file, rank, board_, 0)) {
        note("black's attack on " + squareName(file, rank) + " differs from the scan");
      }
      if (blackIsPinned(file, rank, board_) != attackedByScan(file, rank, board_, 1)) {
        note("white's attack on " + squareName(file, rank) + " differs from the scan");
      }
    }
  }

  // The evasion generator keeps exactly the king-safe moves of generate, in
  // the same order and with the same values, and counts one node for each
  // move it weighs, tested or spared. It holds at every node, not only in
  // check.
  void compareEvasions(move lastMove, char side) {
    if (inCheckWrapper(side, board_)) ++nodesInCheck;
    const int recapture = makeCompactMoveTarget(lastMove.fromFile, lastMove.fromRank, lastMove.toFile, lastMove.toRank);
    move moves[256];
    int values[256];
    int generated = -1;
    const int total = generate(lastMove, moves, values, board_, side, &generated, NOVAL, recapture, 1, nullptr);
    std::vector<int> safe(total, 0);
    for (int i = 0; i < total; ++i) {
      executeMove(board_, moves[i]);
      safe[i] = !inCheckWrapper(side, board_);
      undoMove(board_, moves[i]);
    }
    move evasions[256];
    int evasionValues[256];
    int status = -1;
    const std::int64_t nodesBefore = stack_->nodes;
    const int n = generateCheckEvasions(lastMove, evasions, evasionValues, board_, side, &status, NOVAL, recapture,
                                        data_.whiteKingFile, data_.whiteKingRank, data_.blackKingFile,
                                        data_.blackKingRank, 1, stack_.get());
    if (stack_->nodes - nodesBefore != total) note("evasions counted " + std::to_string(stack_->nodes - nodesBefore));
    int k = 0;
    for (std::size_t i = 0; i < safe.size(); ++i) {
      if (!safe[i]) continue;
      if (k >= n || !sameMove(moves[i], evasions[k]) || values[i] != evasionValues[k]) {
        note("evasions differ at " + moveText(moves[i]));
        return;
      }
      ++k;
    }
    if (k != n) note("evasions list more moves, first " + moveText(evasions[k]));
    if (status != (k == 0 ? GEN_NO_MOVE : GEN_OK)) note("evasion status " + std::to_string(status));
  }

  // The quiescence generator lists exactly generate's captures and pawn
  // moves to the last two ranks, in the same order, valued by captureVal.
  void compareTactical(move lastMove, char side) {
    move moves[256];
    int values[256];
    int status = -1;
    const int total = generate(lastMove, moves, values, board_, side, &status, NOVAL, 0, 1, nullptr);
    move tactical[256];
    int tacticalValues[256];
    status = -1;
    const int n = tacticalgen(lastMove, tactical, tacticalValues, board_, side, &status);
    if (status != -1) note("tactical status " + std::to_string(status));
    int k = 0;
    for (int i = 0; i < total; ++i) {
      const move& m = moves[i];
      const int lateRank = (m.piece == 'P' && m.toRank >= 6) || (m.piece == 'p' && m.toRank <= 1);
      if (m.captured == '-' && !lateRank) continue;
      if (k >= n || !sameMove(m, tactical[k]) || tacticalValues[k] != captureVal(m)) {
        note("tactical moves differ at " + moveText(m));
        return;
      }
      ++k;
    }
    if (k != n) note("tactical moves list more, first " + moveText(tactical[k]));
  }

  // isLegal of the record of every pair of squares says 1 exactly for the
  // moves generate lists that keep the king safe.
  void checkLegality(move lastMove, const std::array<std::array<char, 64>, 64>& safeListed) {
    for (int from = 0; from < 64; ++from) {
      for (int to = 0; to < 64; ++to) {
        const move m = makeMove(from / 8, from % 8, to / 8, to % 8, lastMove, board_);
        const int legal = isLegal(m, board_, lastMove);
        if (legal != safeListed[from][to]) {
          note("isLegal " + squareName(from / 8, from % 8) + squareName(to / 8, to % 8) + " says " +
               std::to_string(legal));
        }
      }
    }
  }

  char board_[64];
  evalData data_;
  move lastMove_;
  char side_;
  std::vector<std::string> path_;
};

// One row per position: the depth-3 row when the file has one, otherwise the
// deepest row below it.
std::vector<perftRow> treeRows() {
  std::vector<perftRow> chosen;
  for (const perftRow& row : readPerftFile(PERFT_POSITIONS).rows) {
    if (row.depth > TREE_DEPTH) continue;
    bool replaced = false;
    for (perftRow& c : chosen) {
      if (c.position == row.position) {
        if (row.depth > c.depth) c = row;
        replaced = true;
      }
    }
    if (!replaced) chosen.push_back(row);
  }
  return chosen;
}

class PerftTree : public testing::TestWithParam<perftRow> {};

TEST_P(PerftTree, EveryNodePassesTheCrossChecks) {
  const perftRow& row = GetParam();
  TreeCheck check(setupFromFen(row.fen));
  EXPECT_EQ(check.walk(row.depth), row.nodes) << row.fen;
  EXPECT_EQ(check.findingCount, 0u) << testing::PrintToString(check.findings);
  // The evasion comparison has to have met the side to move in check.
  EXPECT_GT(check.nodesInCheck, 0u);
  EXPECT_GT(check.screened, 0u);
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftTree, testing::ValuesIn(treeRows()),
                         [](const auto& info) { return info.param.name; });

// The first positions of the table of shuffled back ranks, at depth 3, set
// up with their castling layouts.
std::vector<perftRow> treeRows960() {
  std::vector<perftRow> chosen;
  for (const perftRow& row : readPerftFile(PERFT_POSITIONS_960).rows) {
    if (row.depth == TREE_DEPTH && row.position <= TREE_POSITIONS_960) chosen.push_back(row);
  }
  return chosen;
}

class PerftTree960 : public testing::TestWithParam<perftRow> {};

TEST_P(PerftTree960, EveryNodePassesTheCrossChecks) {
  const perftRow& row = GetParam();
  TreeCheck check(testing_support::setupShuffled(row.fen));
  EXPECT_EQ(check.walk(row.depth), row.nodes) << row.fen;
  EXPECT_EQ(check.findingCount, 0u) << testing::PrintToString(check.findings);
  setCastlingLayout(usualCastling());
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftTree960, testing::ValuesIn(treeRows960()),
                         [](const auto& info) { return info.param.name; });

TEST(PerftTreeRows, TheShuffledPositionsCastleOnTheWay) {
  const std::vector<perftRow> rows = treeRows960();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(TREE_POSITIONS_960));
  std::uint64_t castlings = 0;
  for (const perftRow& row : rows) {
    TreeCheck check(testing_support::setupShuffled(row.fen));
    check.walk(2);
    castlings += check.castlings;
  }
  setCastlingLayout(usualCastling());
  EXPECT_GT(castlings, 0u);
}

TEST(PerftTreeRows, EveryPositionOfTheFileIsWalked) {
  const std::vector<perftRow> rows = treeRows();
  ASSERT_FALSE(rows.empty());
  for (const perftRow& row : rows) EXPECT_EQ(row.depth, TREE_DEPTH) << row.fen;
}

}  // namespace
}  // namespace engine
