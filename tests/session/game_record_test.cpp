// The game bookkeeping every front end shares: which end-of-game tests fire
// after a move, the positions kept for repetitions, reading a move's text,
// and taking moves back.
#include "session/game_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "hash/zobrist.h"
#include "support/setup.h"

namespace engine {

namespace {

using testing_support::kInitialFen;

gameRecord gameFromFen(const std::string& fen) {
  gameRecord game;
  newGame(&game);
  if (fen != kInitialFen) {
    EXPECT_EQ(setUpGame(&game, fen.c_str()), 1) << fen;
  }
  return game;
}

// Plays the moves, each checked by readMove; returns the last move's tests.
gameEnd playAll(gameRecord* game, const std::string& moves) {
  std::istringstream words(moves);
  gameEnd end{};
  for (std::string text; words >> text;) {
    move record;
    EXPECT_EQ(readMove(game, text.c_str(), 0, &record), 1) << text;
    end = playMove(game, record);
  }
  return end;
}

std::array<int, 5> fired(const gameEnd& end) {
  return {end.checkmate, end.stalemate, end.insufficientMaterial, end.fiftyMoves, end.repetition};
}

// ---------------------------------------------------------------------------
// End-of-game tests after a move: checkmate, stalemate, insufficient
// material, fifty moves, repetition.

struct EndCase {
  const char* name;
  const char* fen;
  const char* moves;
  std::array<int, 5> fired;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const EndCase kEndCases[] = {
    {"QuietMove", kInitialFen, "e2e4", {0, 0, 0, 0, 0}},
    {"BlackMatesEarly", kInitialFen, "f2f3 e7e5 g2g4 d8h4", {1, 0, 0, 0, 0}},
    {"WhiteMatesOnTheBackRank", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", {1, 0, 0, 0, 0}},
    {"CheckIsNoMate", "6k1/5p1p/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", {0, 0, 0, 0, 0}},
    {"Stalemate", "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "f1f7", {0, 1, 0, 0, 0}},
    {"KingTakesLastRook", "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1d2", {0, 0, 1, 0, 0}},
    {"HundredthQuietHalfMove", "4k3/8/8/8/8/8/8/RQ2K3 w - - 99 80", "b1b2", {0, 0, 0, 1, 0}},
    {"NinetyNinthIsNotYet", "4k3/8/8/8/8/8/8/RQ2K3 w - - 98 80", "b1b2", {0, 0, 0, 0, 0}},
    {"CaptureOnTheHundredthResets", "4k3/8/8/8/8/8/1p6/RQ2K3 w - - 99 80", "b1b2", {0, 0, 0, 0, 0}},
    // The position after Nf3 arises the third time on the ninth half-move;
    // the initial position is never recorded, so the eighth does not count.
    {"ThirdTimeAfterNf3", kInitialFen, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3", {0, 0, 0, 0, 1}},
    {"EighthHalfMoveIsNotYet", kInitialFen, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", {0, 0, 0, 0, 0}},
    // Each test is made on its own.
    {"MateOnTheHundredthHalfMove", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80", "a1a8", {1, 0, 0, 1, 0}},
};
// clang-format on

class GameEnd : public testing::TestWithParam<EndCase> {};

TEST_P(GameEnd, FiresTheseTests) {
  const EndCase& c = GetParam();
  gameRecord game = gameFromFen(c.fen);
  const gameEnd end = playAll(&game, c.moves);
  EXPECT_EQ(fired(end), c.fired);
  EXPECT_EQ(isGameOver(end), c.fired != (std::array<int, 5>{0, 0, 0, 0, 0}));
  // The same tests on the position as it stands.
  EXPECT_EQ(fired(endOfGame(&game)), c.fired);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEnd, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The record after moves: side, moves, repetition keys.

TEST(GameRecord, PawnMoveEmptiesTheHistoryThenRecordsItsPosition) {
  gameRecord game = gameFromFen(kInitialFen);
  playAll(&game, "g1f3 g8f6 e2e4");
  EXPECT_EQ(game.sideToMove, 'B');
  EXPECT_EQ(historyCount(game), 4);
  EXPECT_EQ(std::memcmp(&game.moves.back(), &game.lastMove, sizeof(move)), 0);
  ASSERT_EQ(game.positions.top, HISTORY_FIRST + 1);
  EXPECT_EQ(game.positions.base, game.positions.top);
  EXPECT_EQ(game.positions.key[HISTORY_FIRST], generateHashKey(game.board, game.lastMove, 'B'));
}

TEST(GameRecord, PositionWithEnPassantOpenIsNotRecorded) {
  // 1. e4 d5 2. e5 f5: e5xf6 is possible, so the position is left out.
  gameRecord game = gameFromFen(kInitialFen);
  playAll(&game, "e2e4 d7d5 e4e5 f7f5");
  EXPECT_EQ(game.positions.top, HISTORY_FIRST);
  playAll(&game, "g1f3");
  EXPECT_EQ(game.positions.top, HISTORY_FIRST + 1);
}

// ---------------------------------------------------------------------------
// readMove: the text, then the rules.

struct ReadCase {
  const char* name;
  const char* fen;
  const char* text;
  int skipWord;
  int legal;
  char promotion;  // checked when legal
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ReadCase kReadCases[] = {
    {"Legal", kInitialFen, "e2e4\n", 0, 1, 'X'},
    {"AfterUsermove", kInitialFen, "usermove g1f3\n", 1, 1, 'X'},
    {"PawnThreeSquares", kInitialFen, "e2e5\n", 0, 0, 0},
    {"OpponentsPiece", kInitialFen, "e7e5\n", 0, 0, 0},
    {"OffTheBoard", kInitialFen, "i1i2\n", 0, 0, 0},
    {"WordNotSkipped", kInitialFen, "usermove e2e4\n", 0, 0, 0},
    {"UnderPromotion", "8/4P3/8/7r/8/8/k7/4K3 w - - 0 1", "e7e8n\n", 0, 1, 'n'},
    {"PinnedPiece", "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3\n", 0, 0, 0},
};
// clang-format on

class ReadMove : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadMove, ChecksTextAndRules) {
  const ReadCase& c = GetParam();
  gameRecord game = gameFromFen(c.fen);
  const std::string before(game.board, 64);
  move candidate{};
  EXPECT_EQ(readMove(&game, c.text, c.skipWord, &candidate), c.legal);
  if (c.legal) {
    EXPECT_EQ(candidate.promotion, c.promotion);
  }
  EXPECT_EQ(std::string(game.board, 64), before) << "reading a move changes nothing";
  EXPECT_EQ(historyCount(game), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadMove, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Set-up and take-backs.

TEST(GameRecord, RefusedSetUpChangesNothing) {
  gameRecord game = gameFromFen(kInitialFen);
  playAll(&game, "e2e4");
  const std::string board(game.board, 64);
  EXPECT_EQ(setUpGame(&game, "8/8/8/8/8/8/8/8 w - - 0 1"), 0);
  EXPECT_EQ(std::string(game.board, 64), board);
  EXPECT_EQ(game.sideToMove, 'B');
  EXPECT_EQ(historyCount(game), 2);
}

TEST(GameRecord, TakeBacksRestoreBoardSideAndRecord) {
  gameRecord game = gameFromFen(kInitialFen);
  playAll(&game, "e2e4");
  const gameRecord afterOne = game;
  playAll(&game, "e7e5");
  const gameRecord afterTwo = game;
  playAll(&game, "g1f3 b8c6");

  // Two half-moves back: the same side to move as before them.
  ASSERT_EQ(takeBack(&game, 2), 1);
  EXPECT_EQ(game.sideToMove, 'W');
  EXPECT_EQ(std::string(game.board, 64), std::string(afterTwo.board, 64));
  EXPECT_EQ(std::memcmp(&game.lastMove, &afterTwo.lastMove, sizeof(move)), 0);
  EXPECT_EQ(historyCount(game), 3);
  EXPECT_EQ(game.positions.top, afterTwo.positions.top);

  // One back: the other side to move.
  ASSERT_EQ(takeBack(&game, 1), 1);
  EXPECT_EQ(game.sideToMove, 'B');
  EXPECT_EQ(std::string(game.board, 64), std::string(afterOne.board, 64));
  EXPECT_EQ(std::memcmp(&game.lastMove, &afterOne.lastMove, sizeof(move)), 0);
  EXPECT_EQ(historyCount(game), 2);

  // Nothing before the start record.
  EXPECT_EQ(takeBack(&game, 2), 0);
  EXPECT_EQ(historyCount(game), 2);
  ASSERT_EQ(takeBack(&game, 1), 1);
  EXPECT_EQ(takeBack(&game, 1), 0);
  EXPECT_EQ(game.sideToMove, 'W');
  EXPECT_EQ(std::string(game.board, 64), std::string(gameFromFen(kInitialFen).board, 64));
}

}  // namespace

}  // namespace engine
