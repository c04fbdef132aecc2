// Move vectors: the lists of chosen squares written out node by node, and
// invariants over every list of both tables.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rules/vectors.h"

namespace engine {
namespace {

// Counts from 0, so file 4 and rank 1 give "e2". Nothing is checked: numbers off the board give
// other characters, not an error.
std::string squareName(int file, int rank) { return {static_cast<char>('a' + file), static_cast<char>('1' + rank)}; }

// Entries of a node separated by spaces, nodes by '|'; "" for an empty list.
std::string listText(const moveVector* list) {
  // A null list skips the loop, leaving the text empty.
  std::string text;
  for (const moveVector* node = list; node; node = node->next) {
    // Comparing with the head puts a bar before every node but the first, so none stands at either
    // end.
    if (node != list) text += '|';
    for (int i = 0; i < node->count; ++i) {
      if (i > 0) text += ' ';
      // An entry holds origin file, origin rank, target file and target rank: {4, 1, 4, 3} is
      // written "e2e4".
      const int* e = node->coordinates[i];
      text += squareName(e[0], e[1]) + squareName(e[2], e[3]);
    }
  }
  return text;
}

// The text fixes the order of nodes and entries as well as their content. Squares that lie behind
// one another share a node, so a walk that stops at an obstacle skips the rest: for the pawn on e2
// a piece on e3 also rules out e2e4. Diagonal steps and the king's castling steps stand in nodes
// of their own.
struct ListCase {
  const char* name;
  char table;  // 'M' move lists, 'C' attack lists
  char piece;
  const char* square;
  const char* expected;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ListCase kListCases[] = {
    {"WhitePawnOnE2Moves", 'M', 'P', "e2", "e2e3 e2e4|e2d3|e2f3"},
    {"WhitePawnOnE2Attacks", 'C', 'P', "e2", "e2d3|e2f3"},
    {"WhitePawnOnE3Moves", 'M', 'P', "e3", "e3e4|e3d4|e3f4"},
    {"WhitePawnOnA7Moves", 'M', 'P', "a7", "a7a8|a7b8"},
    {"WhitePawnOnH3Moves", 'M', 'P', "h3", "h3h4|h3g4"},
    {"BlackPawnOnH7Moves", 'M', 'p', "h7", "h7h6 h7h5|h7g6"},
    {"BlackPawnOnE7Attacks", 'C', 'p', "e7", "e7d6|e7f6"},
    {"BlackPawnOnD2Moves", 'M', 'p', "d2", "d2d1|d2c1|d2e1"},
    {"BlackPawnOnA2Attacks", 'C', 'p', "a2", "a2b1"},
    {"KnightOnA1", 'M', 'N', "a1", "a1b3|a1c2"},
    {"KnightOnG1", 'M', 'n', "g1", "g1e2|g1f3|g1h3"},
    {"KnightOnD4Attacks", 'C', 'N', "d4", "d4c2|d4b3|d4b5|d4c6|d4e6|d4f5|d4f3|d4e2"},
    {"BishopOnC1", 'M', 'b', "c1", "c1b2 c1a3|c1d2 c1e3 c1f4 c1g5 c1h6"},
    {"RookOnA1", 'M', 'R', "a1", "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8|a1b1 a1c1 a1d1 a1e1 a1f1 a1g1 a1h1"},
    {"RookOnD4Attacks", 'C', 'r', "d4", "d4d3 d4d2 d4d1|d4c4 d4b4 d4a4|d4d5 d4d6 d4d7 d4d8|d4e4 d4f4 d4g4 d4h4"},
    {"QueenOnD4", 'M', 'Q', "d4",
     "d4d3 d4d2 d4d1|d4c3 d4b2 d4a1|d4c4 d4b4 d4a4|d4c5 d4b6 d4a7|d4d5 d4d6 d4d7 d4d8|"
     "d4e5 d4f6 d4g7 d4h8|d4e4 d4f4 d4g4 d4h4|d4e3 d4f2 d4g1"},
    {"QueenOnD4Attacks", 'C', 'q', "d4",
     "d4d3 d4d2 d4d1|d4c3 d4b2 d4a1|d4c4 d4b4 d4a4|d4c5 d4b6 d4a7|d4d5 d4d6 d4d7 d4d8|"
     "d4e5 d4f6 d4g7 d4h8|d4e4 d4f4 d4g4 d4h4|d4e3 d4f2 d4g1"},
    {"KingOnE1Moves", 'M', 'K', "e1", "e1d1|e1d2|e1e2|e1f2|e1f1|e1c1|e1g1"},
    {"KingOnE1Attacks", 'C', 'K', "e1", "e1d1|e1d2|e1e2|e1f2|e1f1"},
    {"KingOnE8Moves", 'M', 'k', "e8", "e8e7|e8d7|e8d8|e8f8|e8f7|e8c8|e8g8"},
    {"KingOnE8Attacks", 'C', 'k', "e8", "e8e7|e8d7|e8d8|e8f8|e8f7"},
    {"BlackKingOnE1SharesTheCastlingSteps", 'M', 'k', "e1", "e1d1|e1d2|e1e2|e1f2|e1f1|e1c1|e1g1"},
    {"KingOnD1HasNoCastlingSteps", 'M', 'K', "d1", "d1c1|d1c2|d1d2|d1e2|d1e1"},
    {"KingOnE2HasNoCastlingSteps", 'M', 'K', "e2", "e2e1|e2d1|e2d2|e2d3|e2e3|e2f3|e2f2|e2f1"},
    {"KingOnH8", 'M', 'K', "h8", "h8h7|h8g7|h8g8"},
};
// clang-format on

class VectorLists : public testing::TestWithParam<ListCase> {};

// Attack lists differ from move lists for two pieces: pawns lose their pushes and kings on e1 or
// e8 lose the castling steps, neither of which can capture.
TEST_P(VectorLists, HoldTheseNodesInOrder) {
  const ListCase& c = GetParam();
  // Text such as "e2" becomes file 4 and rank 1, both counted from 0.
  const int file = c.square[0] - 'a', rank = c.square[1] - '1';
  // Any table letter other than 'M' selects the attack lists.
  const moveVector* list =
      c.table == 'M' ? getMoveVector(c.piece, file, rank) : getMoveVectorCapture(c.piece, file, rank);
  EXPECT_EQ(listText(list), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorLists, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Kinds 0 and 1 are the black and the white pawn. Code that walks these lists must accept null,
// which here means that a pawn has no moves from that square.
TEST(VectorTables, PawnsOnTheFirstAndLastRankHaveNoLists) {
  for (int kind = 0; kind < 2; ++kind) {
    for (int file = 0; file < 8; ++file) {
      // Ranks count from 0, so these are the first and the eighth; on the a-file they are entries
      // 0 and 7.
      for (int rank : {0, 7}) {
        EXPECT_EQ(mastervectorlist[kind][file * 8 + rank], nullptr) << kind << " " << squareName(file, rank);
        EXPECT_EQ(capturevectorlist[kind][file * 8 + rank], nullptr) << kind << " " << squareName(file, rank);
      }
    }
  }
}

// The square is d4, where pawns and pieces of both colours do have moves, so a null result can
// only come from the letter.
TEST(VectorTables, NonPiecesHaveNoLists) {
  for (char c : std::string("-xX .")) {
    EXPECT_EQ(getMoveVector(c, 3, 3), nullptr) << c;
    EXPECT_EQ(getMoveVectorCapture(c, 3, 3), nullptr) << c;
  }
}

// Adds up the entries, not the nodes, of the 64 lists of one kind. Null lists add nothing, which
// is why pawns need no special case.
int entriesOfKind(const vectorTable& table, int kind) {
  int total = 0;
  for (const moveVector* list : table[kind]) {
    for (const moveVector* node = list; node; node = node->next) total += node->count;
  }
  return total;
}

// Expected sums for one kind. A pawn has 48 + 8 + 84 = 140 moves, of which the 84 diagonal steps
// are its attacks. The king has 420 + 4 = 424 moves, the extra four being two castling steps from
// e1 and two from e8.
struct TotalCase {
  const char* name;
  int kind;
  int moves;    // entries over all 64 move lists
  int attacks;  // entries over all 64 attack lists
};
void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

// Knight, bishop, rook, queen and king moves from every square of an empty
// board: 336, 560, 896, 1456 and 420. Pawns on ranks 2 to 7: 48 pushes, 8
// double steps, 84 diagonal steps. The king's move lists add e1/e8 castling steps.
// clang-format off
const TotalCase kTotalCases[] = {
    {"BlackPawn", 0, 140, 84}, {"WhitePawn", 1, 140, 84}, {"Knight", 2, 336, 336}, {"Bishop", 3, 560, 560},
    {"Rook", 4, 896, 896},     {"Queen", 5, 1456, 1456},  {"King", 6, 424, 420},
};
// clang-format on

class VectorTotals : public testing::TestWithParam<TotalCase> {};

// A total catches a missing or doubled entry on squares that the written-out lists leave untested,
// though not one error that makes up for another.
TEST_P(VectorTotals, CoverEverySquareOfAnEmptyBoard) {
  const TotalCase& c = GetParam();
  EXPECT_EQ(entriesOfKind(mastervectorlist, c.kind), c.moves);
  EXPECT_EQ(entriesOfKind(capturevectorlist, c.kind), c.attacks);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorTotals, testing::ValuesIn(kTotalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every node starts at its list's square and walks one direction outward,
// one square per entry, without leaving the board.
TEST(VectorTables, EveryNodeIsARayFromItsSquare) {
  for (const vectorTable* table : {&mastervectorlist, &capturevectorlist}) {
    for (int kind = 0; kind < 7; ++kind) {
      for (int square = 0; square < 64; ++square) {
        // Reverses file * 8 + rank: square 28 is file 3, rank 4, which is d5.
        const int file = square / 8, rank = square % 8;
        for (const moveVector* node = (*table)[kind][square]; node; node = node->next) {
          // Stops the test at an empty node, because the first entry is read below.
          ASSERT_GE(node->count, 1);
          // Seven is the longest walk on a board of eight squares, as from a1 to h1.
          ASSERT_LE(node->count, 7);
          // The walks take one square from every knight and king node.
          if (kind == 2 || kind == 6) {
            ASSERT_EQ(node->count, 1);
          }
          const int* first = node->coordinates[0];
          // The first entry sets the direction for the whole node, and later entries must keep to
          // it. For the bishop on c1 the step is 1, 1, so the fourth entry has to be file 6, rank
          // 4, which is g5. A castling step is a node of one entry with a file step of two.
          const int fileStep = first[2] - file, rankStep = first[3] - rank;
          for (int i = 0; i < node->count; ++i) {
            const int* e = node->coordinates[i];
            // Adds the kind and the square to any failure below, which would otherwise show only
            // bare numbers.
            SCOPED_TRACE(std::string("kind ") + std::to_string(kind) + " " + squareName(file, rank));
            EXPECT_EQ(e[0], file);
            EXPECT_EQ(e[1], rank);
            EXPECT_EQ(e[2], file + (i + 1) * fileStep);
            EXPECT_EQ(e[3], rank + (i + 1) * rankStep);
            EXPECT_TRUE(e[2] >= 0 && e[2] < 8 && e[3] >= 0 && e[3] < 8);
          }
        }
      }
    }
  }
}

// A file and a rank, with 1 expected when both lie on the board. File 8 with rank -1 would give
// the index 8 * 8 - 1 = 63, the same as h8, so a test of the index alone would let it pass.
struct BoundsCase {
  const char* name;
  int file, rank;
  int expected;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const BoundsCase kBoundsCases[] = {
    {"A1", 0, 0, 1},          {"H8", 7, 7, 1},          {"FileMinusOne", -1, 3, 0}, {"FileEight", 8, 3, 0},
    {"RankMinusOne", 3, -1, 0}, {"RankEight", 3, 8, 0}, {"BothOff", 8, -1, 0},
};
// clang-format on

class TargetInbounds : public testing::TestWithParam<BoundsCase> {};

// The rows sit on both sides of each limit: 0 and 7 are accepted, -1 and 8 are refused.
TEST_P(TargetInbounds, OnlyFilesAndRanksZeroToSeven) {
  const BoundsCase& c = GetParam();
  EXPECT_EQ(targetInbounds(square{c.file, c.rank}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetInbounds, testing::ValuesIn(kBoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The new node comes first and the root second. Callers must keep the returned pointer, because
// with a null root the new node itself becomes the head; otherwise the head stays the same.
TEST(AddVectorToRootVector, StartsAListOrAppendsAtItsEnd) {
  // Empty braces set each next pointer to null, which is what marks the end of a list.
  moveVector first{}, second{}, third{};
  EXPECT_EQ(addVectorToRootVector(&first, nullptr), &first);
  EXPECT_EQ(addVectorToRootVector(&second, &first), &first);
  // Passing the head again must link the third node behind the second, not overwrite the link from
  // the first.
  EXPECT_EQ(addVectorToRootVector(&third, &first), &first);
  EXPECT_EQ(first.next, &second);
  EXPECT_EQ(second.next, &third);
  // The last node has to stay open at its end, since walks over a list stop at null.
  EXPECT_EQ(third.next, nullptr);
}

}  // namespace
}  // namespace engine
