// Thinking lines: the xboard protocol scores mates as 100000 + N for a mate
// in N moves and -100000 - N for being mated in N; the console prints every
// value in hundredths of a pawn.
#include "xboard/thinking.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_thinking.h"
#include "hash/history.h"
#include "search/driver.h"
#include "session/text.h"
#include "state/records.h"
#include "support/engine.h"
#include "support/setup.h"
#include "xboard/protocol.h"
#include "xboard/protocol_game.h"

namespace engine {
namespace {

using testing_support::captureOutput;

struct ScoreCase {
  const char* name;
  int value;  // the search's value: a pawn is 1000, a mate at ply p is MATEVAL - 1000 * p
  int xboard;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ScoreCase kScoreCases[] = {
    {"MateInOne", MATEVAL - 1000, 100001},
    {"MateInTwo", MATEVAL - 3000, 100002},
    {"MateInTwoAtAnEvenPly", MATEVAL - 4000, 100002},
    {"MatedInOne", -(MATEVAL - 2000), -100001},
    {"MatedInThree", -(MATEVAL - 6000), -100003},
    // The table keeps a mate without its distance: the farthest, 50 moves.
    {"MateTheTableKept", HASHMATEVAL, 90000},
    {"MatedTheTableKept", -HASHMATEVAL, -90000},
    {"JustBelowAMate", HASHMATEVAL - 1, 89999},
    {"PawnUp", 1000, 100},
    {"FractionTowardZero", -1234, -123},
    {"Even", 0, 0},
};
// clang-format on

class XboardScore : public testing::TestWithParam<ScoreCase> {};

TEST_P(XboardScore, MatesInMovesOtherValuesInCentipawns) {
  EXPECT_EQ(xboardScore(GetParam().value), GetParam().xboard);
}

INSTANTIATE_TEST_SUITE_P(Cases, XboardScore, testing::ValuesIn(kScoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The score field (the second) of every thinking line printed, in order.
std::vector<int> thinkingScores(const std::string& printed) {
  std::vector<int> scores;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int depth = 0, score = 0, time = 0;
    long long nodes = 0;
    std::string firstMove;
    // The old lines put "-" or "(r)" before the moves; CECP's start with them.
    if (fields >> depth >> score >> time >> nodes >> firstMove &&
        (firstMove == "-" || firstMove == "(r)" ||
         (firstMove.size() >= 4 && firstMove[0] >= 'a' && firstMove[0] <= 'h'))) {
      scores.push_back(score);
    }
  }
  return scores;
}

struct MateLineCase {
  const char* name;
  const char* fen;
  const char* depth;  // the "sd" line
  int lastScore;
};

void PrintTo(const MateLineCase& c, std::ostream* os) { *os << c.name; }

// The engine plays the side to move of the position.
// clang-format off
const MateLineCase kMateLineCases[] = {
    // 1. Kb6 Kb8 2. Rh8#.
    {"MateInTwo", "k7/8/2K5/8/8/8/8/7R w - - 0 1", "sd 3", 100002},
    // 1... Kb8 2. Rh8#: Black's only move walks into the mate.
    {"MatedInOne", "k7/8/1K6/8/8/8/8/7R b - - 0 1", "sd 2", -100001},
};
// clang-format on

class XboardMateLine : public testing::TestWithParam<MateLineCase> {};

TEST_P(XboardMateLine, ScoresTheMateInMoves) {
  const MateLineCase& c = GetParam();
  auto s = std::make_unique<protocolState>();
  resetProtocol(s.get(), &testEngine());
  s->readMore = testing_support::noMoreInput;
  const std::vector<std::string> lines = {"protover 2", "post", "new", "force", std::string("setboard ") + c.fen,
                                          c.depth};
  captureOutput([&] {
    for (const std::string& line : lines) {
      std::snprintf(s->commandLine, COMMAND_LINE_SIZE, "%s\n", line.c_str());
      handleCommand(s.get());
    }
  });
  s->forceMode = 0;
  s->engineSide = s->game.sideToMove;
  const std::string printed = captureOutput([&] { engineMove(s.get()); });
  const std::vector<int> scores = thinkingScores(printed);
  ASSERT_FALSE(scores.empty()) << printed;
  EXPECT_EQ(scores.back(), c.lastScore) << printed;
}

INSTANTIATE_TEST_SUITE_P(Cases, XboardMateLine, testing::ValuesIn(kMateLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The line an iteration prints, in each of the xboard front end's ways.

move squares(const char* text) {
  move record{};
  record.fromFile = text[0] - 'a';
  record.fromRank = text[1] - '1';
  record.toFile = text[2] - 'a';
  record.toRank = text[3] - '1';
  record.promotion = text[4] ? text[4] : 'X';
  // A pawn, for the promotions on the last ranks to be written.
  record.piece = !text[4] ? 'N' : record.toRank == 7 ? 'P' : 'p';
  return record;
}

struct LineCase {
  const char* name;
  xboardThinking thinking;
  int value;
  int outsideWindow;
  int belowWindow;
  const char* best;
  std::vector<const char*> line;  // the root line
  const char* printed;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Depth 3 after 0.129 s and 452 nodes.
// clang-format off
const LineCase kLineCases[] = {
    {"CecpExact", THINKING_CECP, 250, 0, 0, "e2e4", {"e2e4", "e7e5", "g1f3"}, "3 25 12 452 e2e4 e7e5 g1f3\n"},
    {"CecpFailHigh", THINKING_CECP, 1200, 1, 0, "e2e4", {"e2e4", "e7e5"}, "3 120 12 452 e2e4 e7e5!\n"},
    {"CecpFailLow", THINKING_CECP, -700, 1, 1, "d2d4", {"d2d4"}, "3 -70 12 452 d2d4?\n"},
    // After a fall below the window the move kept is an earlier one: the
    // line of another move is not shown after it.
    {"CecpLineOfAnotherMove", THINKING_CECP, -700, 1, 1, "d2d4", {"e2e4", "e7e5"}, "3 -70 12 452 d2d4?\n"},
    {"CecpPromotionWritten", THINKING_CECP, 9000, 0, 0, "e7e8q", {"e7e8q", "a2a1q"}, "3 900 12 452 e7e8q a2a1q\n"},
    {"CecpMateInTwo", THINKING_CECP, MATEVAL - 3000, 0, 0, "c6b6", {"c6b6", "a8b8", "h1h8"},
     "3 100002 12 452 c6b6 a8b8 h1h8\n"},
    // A mate the table kept without its distance, on a bound: no distance.
    {"CecpBoundTableMate", THINKING_CECP, HASHMATEVAL, 1, 0, "g1e1", {"g1e1", "d8c8"}, "3 90000 12 452 g1e1 d8c8!\n"},
    {"CecpBoundTableMated", THINKING_CECP, -HASHMATEVAL, 1, 1, "g1e1", {"g1e1"}, "3 -90000 12 452 g1e1?\n"},
    {"OldExact", THINKING_OLD, 250, 0, 0, "e2e4", {"e2e4", "e7e5", "g1f3"}, "3 25 12 452 - e2e4 e7e5 g1f3\n"},
    {"OldSearchedAgain", THINKING_OLD, 1200, 1, 0, "e2e4", {"e2e4", "e7e5"}, "3 120 12 452 (r) e2e4 e7e5\n"},
    {"Hidden", THINKING_HIDDEN, 250, 0, 0, "e2e4", {"e2e4", "e7e5"}, ""},
};
// clang-format on

class XboardLine : public testing::TestWithParam<LineCase> {};

TEST_P(XboardLine, PrintsTheIteration) {
  const LineCase& c = GetParam();
  searchLine line{};
  for (const char* text : c.line) line.moves[line.moveCount++] = squares(text);
  iterationReport report{};
  report.depth = 3;
  report.value = c.value;
  report.outsideWindow = c.outsideWindow;
  report.belowWindow = c.belowWindow;
  report.elapsed = 129;
  report.nodes = 452;
  report.best = squares(c.best);
  report.line = &line;
  reportedLine reported{};
  xboardInput input{nullptr, 0, testing_support::noMoreInput, c.thinking, &reported};
  const searchHooks hooks = xboardThinkingHooks(&input);
  EXPECT_EQ(captureOutput([&] { hooks.iterationDone(report, hooks.frontEnd); }), c.printed);
  // Whatever is shown, the line is kept for a hint.
  ASSERT_GE(reported.count, 1);
  EXPECT_EQ(moveText(reported.moves[0], WITH_PROMOTION), moveText(report.best, WITH_PROMOTION));
}

INSTANTIATE_TEST_SUITE_P(Cases, XboardLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XboardSummary, OnlyTheOldProtocolPrintsIt) {
  const searchSummary summary{5, 1234, 99, nullptr};
  for (const xboardThinking thinking : {THINKING_HIDDEN, THINKING_OLD, THINKING_CECP}) {
    xboardInput input{nullptr, 0, testing_support::noMoreInput, thinking, nullptr};
    const searchHooks hooks = xboardThinkingHooks(&input);
    EXPECT_EQ(captureOutput([&] { hooks.searchDone(summary, hooks.frontEnd); }),
              thinking == THINKING_OLD ? "5 123 99 \n" : "");
  }
}

TEST(ConsoleThinking, KeepsMatesInCentipawns) {
  // The console prints the mate in two as the value itself: 997000 / 10.
  positionHistory history;
  clearStack(&history);
  testing_support::setup s = testing_support::setupFromFen("k7/8/2K5/8/8/8/8/7R w - - 0 1");
  int score = 0;
  const searchHooks hooks = consoleThinkingHooks();
  const std::string printed = captureOutput(
      [&] { buildTree(&testEngine().search(), s.board, s.lastMove, 3, 'W', &score, &history, &hooks, 5000); });
  const std::vector<int> scores = thinkingScores(printed);
  ASSERT_FALSE(scores.empty()) << printed;
  EXPECT_EQ(scores.back(), 99700) << printed;
}

}  // namespace
}  // namespace engine
