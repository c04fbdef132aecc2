// The lines shown: cut at the first move the rules refuse and where the game
// ends, a mate's distance taken from the line, carried on from the table.
#include "search/shown_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "hash/history.h"
#include "hash/transposition.h"
#include "hash/zobrist.h"
#include "rules/legality.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

std::string text(const searchLine& line) {
  std::string out;
  for (int i = 0; i < line.moveCount; ++i) {
    const move& m = line.moves[i];
    if (i) out += ' ';
    out += {static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank), static_cast<char>('a' + m.toFile),
            static_cast<char>('1' + m.toRank)};
  }
  return out;
}

std::vector<std::string> words(const std::string& moves) {
  std::istringstream in(moves);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The compactMoves of `moves` played from `s` in turn.
std::vector<int> compacts(setup s, const std::string& moves) {
  std::vector<int> out;
  for (const std::string& w : words(moves)) {
    const move m = moveFromText(w, s);
    out.push_back(makeCompactMove(m.fromFile, m.fromRank, m.toFile, m.toRank));
    testing_support::playMoves(s, w);
  }
  return out;
}

// Plays `moves` as a game records them: every position after a move, the
// record emptied by a pawn move or a capture.
void playGame(setup* s, positionHistory* history, const std::string& moves) {
  for (const std::string& w : words(moves)) {
    const move m = moveFromText(w, *s);
    testing_support::playMoves(*s, w);
    if (stackReset(m)) clearStack(history);
    addPosition(history, generateHashKey(s->board, s->lastMove, s->side), 0);
  }
}

constexpr int MATED_IN_ONE_FOR_BLACK = -(MATEVAL - 2000);

struct ShownCase {
  const char* name;
  const char* fen;
  const char* game;   // moves played before the search, recorded for repetitions
  const char* found;  // the line the search found
  int value;          // its value, from the side to move
  const char* shown;
  int end;
  int valueShown;
};

class ShowLine : public testing::TestWithParam<ShownCase> {};

TEST_P(ShowLine, KeepsWhatTheRulesAllowAndStopsWhereTheGameEnds) {
  const ShownCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  positionHistory history;
  clearStack(&history);
  playGame(&s, &history, c.game);
  const std::vector<int> found = compacts(s, c.found);
  const std::string before(s.board, 64);
  const lineRoot root{s.board, s.lastMove, s.side, &history, nullptr};
  int value = c.value;
  searchLine shown;
  EXPECT_EQ(showLine(root, found.data(), static_cast<int>(found.size()), &value, &shown), c.end);
  EXPECT_EQ(text(shown), c.shown);
  EXPECT_EQ(value, c.valueShown);
  EXPECT_EQ(std::string(s.board, 64), before) << "the board is given back as it was";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ShowLine, testing::Values(
    // The king steps onto the rank of the rook that just arrived.
    ShownCase{"KingIntoCheck", "5r2/8/2k5/1R3B1p/pP1bp3/7P/P2R2P1/7K w - - 5 48", "", "b5a5 c6b5", 6020,
              "b5a5", LINE_GOES_ON, 6020},
    // The rook takes its own knight.
    ShownCase{"OwnPieceCaptured", "5rk1/p4ppp/q7/5P2/4p3/1p1b3P/2r1NKP1/3QR2R w - - 1 31", "",
              "f5f6 g7f6 f2f1 b3b2 e1e2", -5100, "f5f6 g7f6 f2f1 b3b2", LINE_GOES_ON, -5100},
    // Mated after two plies: nothing after the mate, and the distance is the line's.
    ShownCase{"StopsAtMate", "7k/2R4p/8/5b2/1p1Qp1p1/4P1P1/5PK1/8 b - - 4 49", "", "h8g8 d4d8 f5e6",
              -HASHMATEVAL, "h8g8 d4d8", LINE_MATES, MATED_IN_ONE_FOR_BLACK},
    ShownCase{"MateDistanceFromTheLine", "7k/2R4p/8/5b2/1p1Qp1p1/4P1P1/5PK1/8 b - - 4 49", "", "h8g8 d4d8",
              -(MATEVAL - 6000), "h8g8 d4d8", LINE_MATES, MATED_IN_ONE_FOR_BLACK},
    // A line that mates under a value that is no mate loses its mating move.
    ShownCase{"NoMateWithoutAMateValue", "7k/2R4p/8/5b2/1p1Qp1p1/4P1P1/5PK1/8 b - - 4 49", "", "h8g8 d4d8",
              -3000, "h8g8", LINE_GOES_ON, -3000},
    ShownCase{"NoMateForTheWrongSide", "7k/2R4p/8/5b2/1p1Qp1p1/4P1P1/5PK1/8 b - - 4 49", "", "h8g8 d4d8",
              HASHMATEVAL, "h8g8", LINE_GOES_ON, HASHMATEVAL},
    ShownCase{"StopsAtStalemate", "7k/8/6Q1/8/8/8/8/K7 w - - 0 1", "", "g6f7 h8h7", 0, "g6f7", LINE_DRAWS, 0},
    // The hundredth half-move without a capture or a pawn move.
    ShownCase{"StopsAtFiftyMoves", "8/8/8/4k3/8/8/8/R3K3 w - - 99 80", "", "a1a2 e5e4 a2a3", 8000, "a1a2",
              LINE_DRAWS, 8000},
    // Knight takes rook: a knight alone cannot mate.
    ShownCase{"StopsAtDeadMaterial", "8/8/8/4k3/8/2n5/4R3/4K3 b - - 0 1", "", "c3e2 e1e2 e5e4", 0, "c3e2",
              LINE_DRAWS, 0},
    ShownCase{"BishopsOfBothColoursCanMate", "8/8/8/4k3/8/2n5/4R3/2B1KB2 b - - 0 1", "", "c3e2 f1e2 e5e4", 0,
              "c3e2 f1e2 e5e4", LINE_GOES_ON, 0},
    // The position after g1f3 stood twice in the game already.
    ShownCase{"StopsAtTheThirdRepetition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
              "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", "f6g8 g1f3 g8f6", 0, "f6g8 g1f3", LINE_DRAWS, 0},
    ShownCase{"ARepetitionInTheLineAloneIsNoEnd", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
              "g1f3 g8f6 f3g1 f6g8 g1f3", 0, "g1f3 g8f6 f3g1 f6g8 g1f3", LINE_GOES_ON, 0},
    ShownCase{"NothingFound", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", "", 250, "",
              LINE_GOES_ON, 250}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Stores `next` as the table's move for the position of `s`.
void storeMove(transpositionTable* table, const setup& s, const std::string& next) {
  const std::uint64_t key = generateHashKey(s.board, s.lastMove, s.side);
  const move m = moveFromText(next, s);
  recordHash(*table, 1, static_cast<unsigned>(key), static_cast<unsigned>(key >> 32), 3, BOUND_EXACT, s.side, 0, 0, &m);
}

// The table's moves, one after another from where the search stopped: on
// while they are legal, up to the first that leads back to a position met.
TEST(ShowLineFromTheTable, CarriesOnUntilAPositionComesBack) {
  transpositionTable table;
  ASSERT_EQ(resizeTransposition(&table, 1), 1);
  const setup start = setupFromFen(testing_support::kInitialFen);
  setup s = start;
  for (const char* next : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
    storeMove(&table, s, next);
    testing_support::playMoves(s, next);
  }
  const std::vector<int> found = compacts(start, "g1f3");
  const lineRoot root{start.board, start.lastMove, start.side, nullptr, &table};
  int value = 0;
  searchLine shown;
  EXPECT_EQ(showLine(root, found.data(), 1, &value, &shown), LINE_GOES_ON);
  EXPECT_EQ(text(shown), "g1f3 g8f6 f3g1");

  // A table move the rules refuse ends the line there.
  setup after = start;
  testing_support::playMoves(after, "g1f3 g8f6");
  const move illegal = testing_support::squareMove(0, 0, 0, 5);  // a1a6 through its own pawn
  const std::uint64_t key = generateHashKey(after.board, after.lastMove, after.side);
  recordHash(table, 1, static_cast<unsigned>(key), static_cast<unsigned>(key >> 32), 3, BOUND_EXACT, after.side, 0, 0,
             &illegal);
  EXPECT_EQ(showLine(root, found.data(), 1, &value, &shown), LINE_GOES_ON);
  EXPECT_EQ(text(shown), "g1f3 g8f6");
}

// A pondering client needs a reply: the table's, else a legal one; none
// after a move that ends the game.
TEST(AddReply, GivesALegalReplyWhenTheGameGoesOn) {
  const setup s = setupFromFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  transpositionTable table;
  ASSERT_EQ(resizeTransposition(&table, 1), 1);
  for (const transpositionTable* source :
       {static_cast<const transpositionTable*>(nullptr), static_cast<const transpositionTable*>(&table)}) {
    const lineRoot root{s.board, s.lastMove, s.side, nullptr, source};
    searchLine line;
    line.moveCount = 1;
    line.moves[0] = moveFromText("f1b5", s);
    int value = 35;
    addReply(root, &line, &value);
    ASSERT_EQ(line.moveCount, 2);
    EXPECT_EQ(value, 35) << "a reply after which the game goes on leaves the value";
    setup after = s;
    testing_support::playMoves(after, "f1b5");
    EXPECT_EQ(isLegal(line.moves[1], after.board, after.lastMove), 1) << text(line);
  }
  setup after = s;
  testing_support::playMoves(after, "f1b5");
  storeMove(&table, after, "a7a6");
  const lineRoot root{s.board, s.lastMove, s.side, nullptr, &table};
  searchLine line;
  line.moveCount = 1;
  line.moves[0] = moveFromText("f1b5", s);
  int value = 35;
  addReply(root, &line, &value);
  EXPECT_EQ(text(line), "f1b5 a7a6");

  const setup mating = setupFromFen("7k/2R4p/8/5b2/1p1Qp1p1/4P1P1/5PK1/8 w - - 4 49");
  const lineRoot mateRoot{mating.board, mating.lastMove, mating.side, nullptr, nullptr};
  line.moveCount = 1;
  line.moves[0] = moveFromText("d4d8", mating);
  addReply(mateRoot, &line, &value);
  EXPECT_EQ(line.moveCount, 1);
}

// A search too shallow to see past its move can play into a mate in one
// or a draw: the reply shows it, and the value says what the line proves.
TEST(AddReply, AReplyThatEndsTheGameSetsTheValue) {
  struct {
    const char* fen;
    const char* move;
    const char* reply;
    int value;
  } cases[] = {
      // The rook leaves the back rank: Re1 mates.
      {"4r2k/8/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a7", "e8e1", -(MATEVAL - 2000)},
      // The king's one move, then a queen move that leaves it none: stalemate.
      {"7k/8/6K1/8/8/8/8/5Q2 b - - 0 1", "h8g8", "f1f6", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    const setup s = setupFromFen(c.fen);
    transpositionTable table;
    ASSERT_EQ(resizeTransposition(&table, 1), 1);
    setup after = s;
    testing_support::playMoves(after, c.move);
    storeMove(&table, after, c.reply);
    const lineRoot root{s.board, s.lastMove, s.side, nullptr, &table};
    searchLine line;
    line.moveCount = 1;
    line.moves[0] = moveFromText(c.move, s);
    int value = -1073;
    addReply(root, &line, &value);
    EXPECT_EQ(text(line), std::string(c.move) + " " + c.reply);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
}  // namespace engine
