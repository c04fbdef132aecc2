// The protocol's commands on a protocol state: what the time commands say,
// the line's number, move text, set-up positions and the game record.
#include "xboard/protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hash/transposition.h"
#include "platform/platform.h"
#include "search/driver.h"
#include "state/position.h"
#include "support/engine.h"
#include "support/setup.h"
#include "xboard/protocol_game.h"

namespace engine {

namespace {

using testing_support::captureOutput;
using testing_support::kInitialFen;
using testing_support::setupFromFen;

// The state holds a large input buffer: never on the stack. Its searches
// and loop read only what a test queues, never the process's standard input.
std::unique_ptr<protocolState> freshState() {
  auto s = std::make_unique<protocolState>();
  resetProtocol(s.get(), &testEngine());
  s->readMore = testing_support::noMoreInput;
  return s;
}

// Handles one line as the loop would, line end included.
void handleLine(protocolState* s, const std::string& line) {
  const std::string text = line + "\n";
  std::strncpy(s->commandLine, text.c_str(), COMMAND_LINE_SIZE - 1);
  s->commandLine[COMMAND_LINE_SIZE - 1] = '\0';
  handleCommand(s);
}

// The same, returning what it printed.
std::string send(protocolState* s, const std::string& line) {
  return captureOutput([&] { handleLine(s, line); });
}

std::string sendAll(protocolState* s, const std::vector<std::string>& lines) {
  std::string printed;
  for (const std::string& line : lines) printed += send(s, line);
  return printed;
}

// A reader that hands over `scriptedInput` at its first call and then meets
// the end of input, counting the calls that would not wait (the search's polls).
std::string scriptedInput;
int readsWithoutWaiting = 0;

int readScript(inputText* queue, int wait) {
  if (!wait) ++readsWithoutWaiting;
  if (scriptedInput.empty()) {
    if (wait) queue->ended = 1;
    return 0;
  }
  const int count = static_cast<int>(scriptedInput.size());
  appendInput(queue, scriptedInput.data(), count);
  scriptedInput.clear();
  return count;
}

// Tests that need no more than a fresh state.
class ProtocolTest : public testing::Test {};

// ---------------------------------------------------------------------------
// Time control: the time commands only record what the interface says; each
// step is a line and what xboardClock then hands the time manager.

constexpr long long NOC = NO_CLOCK;

struct TimeStep {
  const char* line;
  long long timeLeft, increment;
  int movesToGo;
  long long moveTime;
};

struct TimeCase {
  const char* name;
  std::vector<TimeStep> steps;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const TimeCase kTimeCases[] = {
    // Before any "time" or "st" the engine keeps its own clock: three
    // quarters of what the level has given (a minute's game without one).
    {"MovesInMinutes", {{"level 40 5 0", 225000, 0, 40, NOC}}},
    {"IncrementalLevel", {{"level 0 5 3", 225000, 0, 0, NOC}}},
    {"NothingSaid", {{"protover 2", 45000, 0, 0, NOC}}},
    {"ComputerClock",
     {{"computer", 45000, 0, 0, NOC}, {"level 40 5 0", 225000, 0, 40, NOC}, {"time 400", 4000, 0, 40, NOC},
      {"time 100", 1000, 0, 40, NOC}, {"time 6000", 60000, 0, 40, NOC}}},
    {"IncrementAgainstComputer", {{"level 0 5 3", 225000, 0, 0, NOC}, {"computer", 225000, 0, 0, NOC},
                                  {"time 2900", 29000, 3000, 0, NOC}}},
    // After "new" the period is gone: the clock is planned as sudden death,
    // on the level's whole time until the new game's first "time".
    {"NewForgetsThePeriodAndTheClock",
     {{"level 40 5 0", 225000, 0, 40, NOC}, {"time 400", 4000, 0, 40, NOC}, {"new", 300000, 0, 0, NOC},
      {"time 400", 4000, 0, 0, NOC}}},
    {"ServerSuddenDeath", {{"ics", 45000, 0, 0, NOC}, {"time 30000", 300000, 0, 0, NOC}}},
    {"ServerIncrement", {{"ics", 45000, 0, 0, NOC}, {"level 0 1 2", 45000, 0, 0, NOC},
                         {"time 6000", 60000, 2000, 0, NOC}}},
    {"ClockWithoutLevel", {{"time 100", 1000, 0, 0, NOC}, {"time 99999", 999990, 0, 0, NOC}}},
    {"EmptyClock", {{"time 0", 0, 0, 0, NOC}}},
    {"ColonBaseIsMinutesAndSeconds", {{"level 40 0:30 0", 22500, 0, 40, NOC}}},
    {"ColonBaseWithMinutes", {{"level 40 2:30 0", 112500, 0, 40, NOC}}},
    {"FractionalIncrement", {{"level 0 1 0.1", 45000, 0, 0, NOC}}},
    {"IncrementWithMoves", {{"level 40 5 2", 225000, 0, 40, NOC}}},
    // A move count of 0 written otherwise than "level 0" is an incremental
    // control too: no division by zero.
    {"LevelDoubleZeroIsIncremental", {{"ics", 45000, 0, 0, NOC}, {"level 00 5 0", 225000, 0, 0, NOC},
                                      {"time 30000", 300000, 0, 0, NOC}}},
    {"LevelZeroAfterTwoSpacesWithIncrement", {{"level  0 5 2", 225000, 0, 0, NOC}}},
    // "st" is a fixed move time; the clock, once told, caps it; a "level"
    // plans from the clock again; a zero keeps what was set.
    {"SecondsPerMove", {{"st 3", NOC, 0, 0, 3000}, {"st 0", NOC, 0, 0, 3000}, {"st", NOC, 0, 0, 3000}}},
    {"FractionalSeconds", {{"st 0.5", NOC, 0, 0, 500}}},
    {"StDigitsJoined", {{"st 1 5", NOC, 0, 0, 15000}}},
    {"SecondsPerMoveWithItsClock",
     {{"st 10", NOC, 0, 0, 10000}, {"time 1000", 10000, 0, 0, 10000}, {"level 0 1 0", 10000, 0, 0, NOC}}},
    {"HugeStSaturates", {{"st 99999999999", NOC, 0, 0, 2147483647000LL}}},
};
// clang-format on

class TimeControl : public ProtocolTest, public testing::WithParamInterface<TimeCase> {};

TEST_P(TimeControl, FeedsTheTimeManager) {
  auto s = freshState();
  for (const TimeStep& step : GetParam().steps) {
    send(s.get(), step.line);
    const clockInputs clock = xboardClock(*s);
    EXPECT_EQ(clock.timeLeft, step.timeLeft) << "after '" << step.line << "'";
    EXPECT_EQ(clock.increment, step.increment) << "after '" << step.line << "'";
    EXPECT_EQ(clock.movesToGo, step.movesToGo) << "after '" << step.line << "'";
    EXPECT_EQ(clock.moveTime, step.moveTime) << "after '" << step.line << "'";
    EXPECT_EQ(clock.moveOverhead, s->options.moveOverhead);
    EXPECT_EQ(clock.otherLimit, 0) << "a depth limit never lifts the time limit";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeControl, testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The plans of the old cliffs, through the protocol: with 10 s, 1 s or less
// on the clock the engine used to answer at once. Now every clock above a
// second leaves the search time to think, against a person or a computer.

TEST_F(ProtocolTest, NoCliffNearTheEndOfTheClock) {
  for (const char* level : {"level 0 1 0", "level 40 5 0"}) {
    for (const int computer : {0, 1}) {
      SCOPED_TRACE(std::string(level) + (computer ? " with computer" : ""));
      auto s = freshState();
      sendAll(s.get(), {"protover 2", "new", level});
      if (computer) send(s.get(), "computer");
      long long lastSoft = -1;
      for (const char* time : {"time 1001", "time 1000", "time 500", "time 200", "time 110", "time 100"}) {
        send(s.get(), time);
        const timePlan plan = xboardTimePlan(*s);
        EXPECT_GT(plan.soft, 0) << time;
        EXPECT_GE(plan.hard, plan.soft) << time;
        EXPECT_LT(plan.hard, s->engineClock / 2) << time;
        if (lastSoft >= 0) {
          EXPECT_LE(plan.soft, lastSoft) << time;
        }
        lastSoft = plan.soft;
      }
    }
  }
}

TEST_F(ProtocolTest, FixedMoveTimeKeepsBackTheOverheadOnly) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "st 10", "option Move Overhead=30"});
  EXPECT_EQ(xboardTimePlan(*s).hard, 10000 - 30);
  EXPECT_EQ(xboardTimePlan(*s).soft, NO_TIME_LIMIT) << "the iterations run until the deadline";
  // xboard sends the move's own time as the clock: it caps the same way.
  send(s.get(), "time 500");
  EXPECT_EQ(xboardTimePlan(*s).hard, 5000 - 30);
  send(s.get(), "option Move Overhead=1000");
  EXPECT_EQ(xboardTimePlan(*s).hard, 5000 - 1000) << "no reserve of its own beside the overhead";
}

TEST_F(ProtocolTest, TimeCapHoldsEveryPlan) {
  auto s = freshState();
  s->timeCap = 20;
  EXPECT_EQ(xboardTimePlan(*s).hard, 20);
  sendAll(s.get(), {"level 0 1 0", "time 6000"});
  EXPECT_EQ(xboardTimePlan(*s).hard, 20);
  EXPECT_LE(xboardTimePlan(*s).soft, 20);
}

TEST_F(ProtocolTest, MovesToGoCountTheEnginesMovesOfThePeriod) {
  // The interface counts a period's moves from the start of the game: after
  // ten half-moves the engine has made five of the forty, whichever side it
  // plays; after eighty a new period begins.
  auto s = freshState();
  sendAll(s.get(), {"new", "level 40 5 0", "time 30000", "force"});
  EXPECT_EQ(xboardClock(*s).movesToGo, 40);
  const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int ply = 1; ply <= 81; ++ply) {
    send(s.get(), moves[(ply - 1) % 4]);
    if (ply == 1) {
      EXPECT_EQ(xboardClock(*s).movesToGo, 40) << "Black's first move";
    }
    if (ply == 10) {
      EXPECT_EQ(xboardClock(*s).movesToGo, 35);
    }
    if (ply == 11) {
      EXPECT_EQ(xboardClock(*s).movesToGo, 35);
    }
    if (ply == 79) {
      EXPECT_EQ(xboardClock(*s).movesToGo, 1) << "the last move of the period";
    }
    if (ply == 80) {
      EXPECT_EQ(xboardClock(*s).movesToGo, 40);
    }
    if (ply == 81) {
      EXPECT_EQ(xboardClock(*s).movesToGo, 40);
    }
  }
}

TEST_F(ProtocolTest, LoopReadsThroughItsReader) {
  auto s = freshState();
  s->readMore = readScript;
  scriptedInput = "ping 5\nquit\nping 6\n";
  EXPECT_EQ(captureOutput([&] { EXPECT_EQ(runProtocol(s.get()), 0); }), "pong 5\n");
}

TEST_F(ProtocolTest, EnginesSearchPollsThroughItsReader) {
  // Thirty seconds to think, but a "?" arrives through the reader: the
  // search stops long before, and the line stays queued for the loop.
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "new", "st 30", "usermove e2e4"});
  s->readMore = readScript;
  scriptedInput = "?\n";
  readsWithoutWaiting = 0;
  const std::int64_t started = getTime();
  const std::string printed = captureOutput([&] { engineMove(s.get()); });
  EXPECT_LT(getTime() - started, 20000);
  EXPECT_NE(printed.find("move "), std::string::npos) << printed;
  EXPECT_GT(readsWithoutWaiting, 0);
  EXPECT_STREQ(s->pendingInput.text, "?\n");
}

TEST_F(ProtocolTest, EngineThinkingComesOffItsClock) {
  // About a second to think on a forty-second clock: after the move the
  // clock holds what was left less the time the search took.
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "new", "time 4000", "force", "usermove e2e4"});
  ASSERT_LE(xboardTimePlan(*s).hard, 4000);
  s->forceMode = 0;
  const std::int64_t started = getTime();
  const std::string printed = captureOutput([&] { engineMove(s.get()); });
  const long long spent = getTime() - started;
  ASSERT_NE(printed.find("move "), std::string::npos) << printed;
  EXPECT_LT(s->engineClock, 40000);
  EXPECT_GE(s->engineClock, 40000 - spent);
  EXPECT_LE(s->engineClock, 40000 - spent + 250);
}

// ---------------------------------------------------------------------------
// memory N: the table takes the largest power of two that fits.

void* noMemory(std::size_t) { return nullptr; }

class MemoryCommand : public ProtocolTest {
 protected:
  void TearDown() override {
    useTableMemory(&testEngine().table(), {obtainTableMemory, releaseTableMemory});
    ASSERT_EQ(resizeTransposition(&testEngine().table(), DEFAULT_TABLE_MEGABYTES), 1);
    ProtocolTest::TearDown();
  }
};

TEST_F(MemoryCommand, ResizesToThePowerOfTwoThatFits) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2"});
  EXPECT_EQ(send(s.get(), "memory 100"), "");
  EXPECT_EQ(testEngine().table().megabytes, 64);
  EXPECT_EQ(send(s.get(), "memory 16"), "");
  EXPECT_EQ(testEngine().table().megabytes, 16);
  EXPECT_EQ(send(s.get(), "memory 1"), "");
  EXPECT_EQ(testEngine().table().megabytes, 1);
}

TEST_F(MemoryCommand, SameSizeKeepsTheTable) {
  // xboard sends "memory" before every game: the default size must keep
  // what the table holds, as it did without the command.
  auto s = freshState();
  sendAll(s.get(), {"protover 2"});
  const hashEntry* slots = testEngine().table().slots;
  EXPECT_EQ(send(s.get(), "memory 32"), "");
  EXPECT_EQ(send(s.get(), "memory 63"), "");
  EXPECT_EQ(testEngine().table().slots, slots);
  EXPECT_EQ(testEngine().table().megabytes, DEFAULT_TABLE_MEGABYTES);
}

TEST_F(MemoryCommand, RefusalKeepsTheOldTableAndTellsTheUser) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2"});
  const hashEntry* slots = testEngine().table().slots;
  EXPECT_EQ(send(s.get(), "memory 0"), "tellusererror Hash table not resized to 0 MB: size out of range\n");
  useTableMemory(&testEngine().table(), {noMemory, releaseTableMemory});
  EXPECT_EQ(send(s.get(), "memory 256"), "tellusererror Hash table not resized to 256 MB: not enough memory\n");
  EXPECT_EQ(testEngine().table().slots, slots);
  EXPECT_EQ(testEngine().table().megabytes, DEFAULT_TABLE_MEGABYTES);
}

TEST_F(MemoryCommand, SizeSetByTheHashOptionIsKept) {
  // memory and the Hash option size one table: after "option Hash=64" a
  // "memory 100" finds the table at the size it would take.
  auto s = freshState();
  sendAll(s.get(), {"protover 2"});
  EXPECT_EQ(send(s.get(), "option Hash=64"), "");
  EXPECT_EQ(testEngine().table().megabytes, 64);
  const hashEntry* slots = testEngine().table().slots;
  EXPECT_EQ(send(s.get(), "memory 100"), "");
  EXPECT_EQ(testEngine().table().slots, slots);
  EXPECT_EQ(send(s.get(), "memory 32"), "");
  EXPECT_EQ(testEngine().table().megabytes, 32);
  EXPECT_EQ(s->options.hashMegabytes, 32);
}

TEST_F(MemoryCommand, OldProtocolResizesToo) {
  // An interface that sends no "protover" may still send "memory".
  auto s = freshState();
  sendAll(s.get(), {"new", "force"});
  EXPECT_EQ(send(s.get(), "memory 64"), "");
  EXPECT_EQ(testEngine().table().megabytes, 64);
}

TEST_F(ProtocolTest, HardEasyAndThePonderOptionAreOneSwitch) {
  // After the engine's move as Black, the opponent is to move: the engine
  // ponders then only while the switch is on.
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "new", "force", "usermove e2e4", "usermove e7e5"});
  s->forceMode = 0;
  s->engineSide = 'B';
  s->opponentSide = 'W';
  const struct {
    const char* line;
    int ponder;
  } steps[] = {{"hard", 1}, {"option Ponder=0", 0}, {"option Ponder=1", 1}, {"easy", 0}, {"option Ponder=x", 0}};
  for (const auto& step : steps) {
    send(s.get(), step.line);
    EXPECT_EQ(s->options.ponder, step.ponder) << step.line;
    EXPECT_EQ(idleSearchDue(*s), step.ponder) << step.line;
  }
}

TEST_F(ProtocolTest, LevelRecordsIncrementAndPeriod) {
  auto s = freshState();
  send(s.get(), "level 0 5 3");
  EXPECT_EQ(s->increment, 3000);
  EXPECT_EQ(s->movesPerControl, NOT_SET);
  EXPECT_EQ(s->controlTime, 300000);
  send(s.get(), "level 40 5 0");
  EXPECT_EQ(s->movesPerControl, 40);
  EXPECT_EQ(s->controlTime, 300000);
  send(s.get(), "level 00 2 0");
  EXPECT_EQ(s->movesPerControl, 40) << "an incremental control leaves the period alone";
  EXPECT_EQ(s->increment, 0);
  EXPECT_EQ(s->controlTime, 120000);
}

TEST_F(ProtocolTest, DepthLimitFromDigits) {
  auto s = freshState();
  send(s.get(), "sd 4");
  EXPECT_EQ(s->maxDepth, 4);
  send(s.get(), "sd 1 2");
  EXPECT_EQ(s->maxDepth, 12);
  send(s.get(), "sd");
  EXPECT_EQ(s->maxDepth, 0);
}

// ---------------------------------------------------------------------------
// What "new" resets and what it keeps: each row changes one piece of state
// from its start value, then "new" comes. A game's state (position, sides,
// force, the period, the clock, the depth limit, the hint) goes; the
// settings the interface gives once (post, pondering, protover and its
// accepted features, a server, options, the time per move) stay.

struct NewCase {
  const char* name;
  std::vector<std::string> lines;       // sent before "new"
  int (*read)(const protocolState& s);  // the piece of state
  int afterNew;
};

void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const NewCase kNewCases[] = {
    {"DepthLimitGoes", {"sd 5"}, [](const protocolState& s) { return s.maxDepth; }, INT_MAX},
    {"ForceGoes", {"force"}, [](const protocolState& s) { return s.forceMode; }, 0},
    {"EngineBackOnBlack", {"white"}, [](const protocolState& s) { return static_cast<int>(s.engineSide); }, 'B'},
    {"OpponentBackOnWhite", {"white"}, [](const protocolState& s) { return static_cast<int>(s.opponentSide); }, 'W'},
    {"ComputerGoes", {"computer"}, [](const protocolState& s) { return s.computerOpponent; }, 0},
    {"PeriodGoes", {"level 40 5 0"}, [](const protocolState& s) { return s.movesPerControl; }, NOT_SET},
    {"ClockGoes", {"time 6000"}, [](const protocolState& s) { return static_cast<int>(s.engineClock); },
     static_cast<int>(CLOCK_UNKNOWN)},
    {"PositionGoes", {"force", "e2e4"}, [](const protocolState& s) { return historyCount(s.game); }, 1},
    {"WhiteToMove", {"force", "e2e4"}, [](const protocolState& s) { return static_cast<int>(s.game.sideToMove); }, 'W'},
    {"GameStartsAgain", {"result 1-0"}, [](const protocolState& s) { return s.gameInProgress; }, 1},
    {"HintGoes", {"force", "e2e4", "e7e5", "hint"}, [](const protocolState& s) { return s.hintKnown; }, 0},
    {"PostStays", {"post"}, [](const protocolState& s) { return s.postThinking; }, 1},
    {"PonderStays", {"hard"}, [](const protocolState& s) { return s.options.ponder; }, 1},
    {"ProtoverStays", {"protover 2"}, [](const protocolState& s) { return s.protoverSeen; }, 1},
    {"UsermoveStays", {"accepted usermove"}, [](const protocolState& s) { return s.usermoveAccepted; }, 1},
    {"ServerStays", {"ics freechess.org"}, [](const protocolState& s) { return s.icsMode; }, 1},
    {"IncrementStays", {"level 0 5 3"}, [](const protocolState& s) { return s.increment; }, 3000},
    {"TimePerMoveStays", {"st 3"}, [](const protocolState& s) { return static_cast<int>(s.fixedMoveTime); }, 3000},
    {"MultiPvStays", {"option MultiPV=3"}, [](const protocolState& s) { return s.options.lineCount; }, 3},
    {"AnalysisStays", {"analyze"}, [](const protocolState& s) { return s.analyzeMode; }, 1},
    {"ClockToldStays", {"st 2"}, [](const protocolState& s) { return s.clockTold; }, 1},
    {"LevelStays", {"level 0 5 0"}, [](const protocolState& s) { return static_cast<int>(s.ownBase); }, 300000},
};
// clang-format on

class NewGame : public ProtocolTest, public testing::WithParamInterface<NewCase> {};

TEST_P(NewGame, ResetsTheGameAndKeepsTheSettings) {
  const NewCase& c = GetParam();
  auto s = freshState();
  const int atStart = c.read(*s);
  sendAll(s.get(), c.lines);
  ASSERT_NE(c.read(*s), atStart) << "the lines must change the state for the case to show anything";
  send(s.get(), "new");
  EXPECT_EQ(c.read(*s), c.afterNew);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewGame, testing::ValuesIn(kNewCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// An interface that never tells a clock: the engine plans a minute's game on
// its own thinking since "new"; once told a clock it follows it.

struct UntoldCase {
  const char* name;
  std::vector<std::string> lines;
  long long thought;   // milliseconds thought in the game so far
  int moves;           // the engine's moves so far
  long long timeLeft;  // the clock the time manager is given
  int movesToGo;
};

void PrintTo(const UntoldCase& c, std::ostream* os) { *os << c.name; }

// Three quarters of what the clock has given, less the thinking so far.
// clang-format off
const UntoldCase kUntoldCases[] = {
    {"FirstMove", {}, 0, 0, 45000, 0},
    {"HalfSpent", {}, 22500, 20, 22500, 0},
    {"AllSpentKeepsAFloor", {}, 45000, 30, 20, 0},
    {"OverSpentKeepsAFloor", {}, 70000, 40, 20, 0},
    {"DepthLimitAlone", {"sd 6"}, 30000, 10, 15000, 0},
    // eboard sends only "level 0 1 0": the minute, on the engine's own clock.
    {"SuddenDeathLevel", {"level 0 1 0"}, 15000, 10, 30000, 0},
    {"LongerGame", {"level 0 5 0"}, 0, 0, 225000, 0},
    {"LongerGameLast", {"level 0 5 0"}, 222000, 60, 3000, 0},
    {"IncrementsGiven", {"level 0 1 2"}, 30000, 10, 30000, 0},
    // Forty moves in two minutes: the second period's base comes at the 40th move.
    {"FirstPeriod", {"level 40 2 0"}, 60000, 39, 30000, 1},
    {"SecondPeriod", {"level 40 2 0"}, 60000, 40, 120000, 40},
    // knights sends this for a game it times itself, and no "time".
    {"LevelWithoutTimeIsNoLevel", {"level 0 0 0"}, 22500, 10, 22500, 0},
    {"PeriodWithoutTimeIsNoLevel", {"level 40 0 0"}, 22500, 10, 22500, 0},
    // Once told, the interface's clock holds.
    {"StIsAClock", {"st 3"}, 40000, 10, NO_CLOCK, 0},
    {"TimeIsAClock", {"time 6000"}, 40000, 10, 60000, 0},
};
// clang-format on

class UntoldClock : public ProtocolTest, public testing::WithParamInterface<UntoldCase> {};

TEST_P(UntoldClock, PlansOnTheEnginesOwnClock) {
  const UntoldCase& c = GetParam();
  auto s = freshState();
  s->thoughtInGame = 44000;
  s->movesInGame = 12;
  sendAll(s.get(), {"new"});
  EXPECT_EQ(s->thoughtInGame, 0);
  EXPECT_EQ(s->movesInGame, 0);
  s->thoughtInGame = c.thought;
  s->movesInGame = c.moves;
  sendAll(s.get(), c.lines);
  const clockInputs clock = xboardClock(*s);
  EXPECT_EQ(clock.timeLeft, c.timeLeft);
  EXPECT_EQ(clock.movesToGo, c.movesToGo);
  const timePlan plan = xboardTimePlan(*s);
  EXPECT_GE(plan.hard, 0) << "a plan, even of no time: the first iteration always finishes";
  if (c.timeLeft != NO_CLOCK) {
    EXPECT_LT(plan.hard, c.timeLeft) << "a move never takes the whole clock";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UntoldClock, testing::ValuesIn(kUntoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, EnginesThinkingCountsTowardsTheUntoldMinute) {
  auto s = freshState();
  sendAll(s.get(), {"new", "force", "e2e4", "sd 2"});
  s->forceMode = 0;
  const std::int64_t started = getTime();
  const std::string printed = captureOutput([&] { engineMove(s.get()); });
  ASSERT_EQ(printed.rfind("move ", 0), 0u) << printed;
  EXPECT_LE(s->thoughtInGame, getTime() - started);
  EXPECT_GE(s->thoughtInGame, 0);
  EXPECT_EQ(s->movesInGame, 1);
  EXPECT_EQ(xboardClock(*s).timeLeft, 45000 - s->thoughtInGame);
}

// ---------------------------------------------------------------------------
// hint: the reply the engine expects after its move, else a short search.

// Both mates in two, 1. Kb6 and 1. Kc7, leave Black one move: whatever
// line the search ends on, the hint is that move.
std::string onlyReplyTo(const std::string& moveLine) {
  if (moveLine == "move c6b6\n") return "Hint: a8b8\n";
  if (moveLine == "move c6c7\n") return "Hint: a8a7\n";
  return "no mate in two: " + moveLine;
}

std::unique_ptr<protocolState> engineToMateInTwo(const char* ponder) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "accepted usermove", "new", ponder, "force", "setboard k7/8/2K5/8/8/8/8/7R w - - 0 1",
                    "sd 3"});
  s->forceMode = 0;
  s->engineSide = 'W';
  s->opponentSide = 'B';
  return s;
}

TEST_F(ProtocolTest, HintAfterTheEnginesMoveIsTheExpectedReply) {
  auto s = engineToMateInTwo("easy");
  const std::string moved = captureOutput([&] { engineMove(s.get()); });
  // No thinking line without "post", no hint without pondering.
  const std::string reply = onlyReplyTo(moved);
  EXPECT_EQ(send(s.get(), "hint"), reply);
  EXPECT_EQ(send(s.get(), "hint"), reply) << "asked again";
}

TEST_F(ProtocolTest, PonderingEngineNamesTheReplyAfterItsMove) {
  auto s = engineToMateInTwo("hard");
  const std::string printed = captureOutput([&] { engineMove(s.get()); });
  const std::size_t lineEnd = printed.find('\n');
  ASSERT_NE(lineEnd, std::string::npos) << printed;
  EXPECT_EQ(printed.substr(lineEnd + 1), onlyReplyTo(printed.substr(0, lineEnd + 1)));
}

TEST_F(ProtocolTest, NoHintOnceTheGameIsOver) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "new", "force"});
  for (const char* fen :
       {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "8/8/8/4k3/8/8/8/4K3 w - - 0 1"}) {
    send(s.get(), std::string("setboard ") + fen);
    EXPECT_EQ(send(s.get(), "hint"), "") << fen;
  }
}

// ---------------------------------------------------------------------------
// The command table: which command a line reaches, in each protocol.

struct RouteCase {
  const char* name;
  const char* line;
  int usermoveAccepted;  // bare moves are in force until the interface accepts "usermove"
  const char* command;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const RouteCase kRouteCases[] = {
    {"New", "new\n", 1, "new"},
    {"AnythingAfterNew", "newx\n", 1, "new"},
    {"GoWithTail", "goxyz\n", 1, "go"},
    {"EmptyLine", "\n", 1, "empty"},
    {"EmptyText", "", 0, "empty"},
    {"CaseMatters", "NEW\n", 1, "unknown"},
    {"IcsOff", "ics -\n", 1, "ics"},
    {"IncrementalLevel", "level 0 5 3\n", 1, "level"},
    {"StNotSetboard", "st 5\n", 1, "st"},
    {"SetboardNotSt", "setboard 8/8/8/8/8/8/8/8 w - - 0 1\n", 1, "setboard"},
    {"SdBeforeSt", "sd 4\n", 1, "sd"},
    {"RemoveNotResult", "remove\n", 1, "remove"},
    {"ResultNotRemove", "result 1-0 {White mates}\n", 1, "result"},
    {"ExitNotEasy", "exit\n", 1, "exit"},
    {"AcceptedInOldProtocol", "accepted usermove\n", 0, "accepted"},
    {"UsermoveAccepted", "usermove e2e4\n", 1, "usermove"},
    {"UsermoveNotAccepted", "usermove e2e4\n", 0, "usermove"},
    {"BareMoveNotAccepted", "e2e4\n", 0, "bare move"},
    {"BarePromotion", "e7e8q\n", 0, "bare move"},
    {"BareMoveWithTail", "e2e4 \n", 0, "bare move"},
    {"BareMoveAccepted", "e2e4\n", 1, "unknown"},
    {"SquareOffTheBoard", "e2e9\n", 0, "unknown"},
    {"MoveWithLongTail", "e2e4xy\n", 0, "unknown"},
    {"WordThatStartsLikeASquare", "a1b\n", 0, "unknown"},
    {"PostOld", "post\n", 0, "post"},
    {"NopostOld", "nopost\n", 0, "nopost"},
    {"OtimOld", "otim 300\n", 0, "otim"},
    {"DotOld", ".\n", 0, "."},
    {"RandomOld", "random\n", 0, "random"},
    {"NameOld", "name Some Person\n", 0, "name"},
    {"DrawOld", "draw\n", 0, "draw"},
    {"RejectedOld", "rejected usermove\n", 0, "rejected"},
    {"MoveNowOld", "?\n", 0, "?"},
    {"UnknownWordOld", "foo\n", 0, "unknown"},
    {"HintOld", "hint\n", 0, "hint"},
    {"MemoryOld", "memory 64\n", 0, "memory"},
    {"CoresOld", "cores 2\n", 0, "cores"},
    {"OptionOld", "option Ponder=1\n", 0, "option"},
    {"EgtpathOld", "egtpath syzygy /tb\n", 0, "egtpath"},
};
// clang-format on

class CommandRoute : public testing::TestWithParam<RouteCase> {};

TEST_P(CommandRoute, ReachesThisCommand) {
  const RouteCase& c = GetParam();
  auto s = freshState();
  s->usermoveAccepted = c.usermoveAccepted;
  EXPECT_STREQ(findCommand(*s, c.line).name, c.command);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandRoute, testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, StepTakesTheLineOffTheQueue) {
  auto s = freshState();
  const std::string queued = "ping 1\nping 2\nqui";
  appendInput(&s->pendingInput, queued.data(), static_cast<int>(queued.size()));
  EXPECT_EQ(captureOutput([&] { EXPECT_EQ(protocolStep(s.get()), 1); }), "pong 1\n");
  EXPECT_STREQ(s->pendingInput.text, "ping 2\nqui");
  EXPECT_STREQ(s->commandLine, "ping 1\n");
  EXPECT_EQ(captureOutput([&] { EXPECT_EQ(protocolStep(s.get()), 1); }), "pong 2\n");
  // At the end of input the partial line is a line of its own.
  s->pendingInput.ended = 1;
  // "qui" is no command, and no move either.
  EXPECT_EQ(captureOutput([&] { EXPECT_EQ(protocolStep(s.get()), 1); }), "Error (unknown command): qui\n");
  EXPECT_EQ(s->pendingInput.length, 0);
  EXPECT_EQ(protocolStep(s.get()), 0) << "nothing left";
}

TEST_F(ProtocolTest, PingAnswersWithTheLineNumber) {
  auto s = freshState();
  EXPECT_EQ(send(s.get(), "ping 7"), "pong 7\n");
  EXPECT_EQ(send(s.get(), "ping"), "pong 0\n");
  EXPECT_EQ(send(s.get(), "ping 1 2"), "pong 12\n");
}

// ---------------------------------------------------------------------------
// convertInput: four coordinates and an optional promotion letter.

const char* const kPromotionFen = "8/4P3/8/7r/8/8/k7/4K3 w - - 0 1";
struct ConvertCase {
  const char* name;
  const char* fen;
  const char* text;
  int skipWord;
  int onBoard;
  std::array<int, 4> squares;  // from file, from rank, to file, to rank
  char promotion;              // checked only on the board
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ConvertCase kConvertCases[] = {
    {"KnightLetter", kPromotionFen, "e7e8n\n", 0, 1, {4, 6, 4, 7}, 'n'},
    {"RookLetter", kPromotionFen, "e7e8r\n", 0, 1, {4, 6, 4, 7}, 'r'},
    {"BishopLetter", kPromotionFen, "e7e8b\n", 0, 1, {4, 6, 4, 7}, 'b'},
    {"QueenLetter", kPromotionFen, "e7e8q\n", 0, 1, {4, 6, 4, 7}, 'q'},
    {"NoLetterIsQueen", kPromotionFen, "e7e8\n", 0, 1, {4, 6, 4, 7}, 'q'},
    {"UpperCaseLetterIsQueen", kPromotionFen, "e7e8Q\n", 0, 1, {4, 6, 4, 7}, 'q'},
    {"SpaceIsQueen", kPromotionFen, "e7e8 n\n", 0, 1, {4, 6, 4, 7}, 'q'},
    {"NoLineEnd", kPromotionFen, "e7e8", 0, 1, {4, 6, 4, 7}, 'q'},
    {"AfterUsermove", kPromotionFen, "usermove e7e8n\n", 1, 1, {4, 6, 4, 7}, 'n'},
    {"OrdinaryMove", kInitialFen, "e2e4\n", 0, 1, {4, 1, 4, 3}, 'X'},
    {"CornerToCorner", kInitialFen, "a1h8\n", 0, 1, {0, 0, 7, 7}, 'X'},
    // Off the board: the raw coordinates, for the error line.
    {"FileI", kInitialFen, "i1i2\n", 0, 0, {8, 0, 8, 1}, 0},
    {"FileIAfterUsermove", kInitialFen, "usermove i1i2\n", 1, 0, {8, 0, 8, 1}, 0},
    {"RankNine", kInitialFen, "e2e9\n", 0, 0, {4, 1, 4, 8}, 0},
    {"RankZero", kInitialFen, "e0e1\n", 0, 0, {4, -1, 4, 0}, 0},
    {"UpperCaseFiles", kInitialFen, "E2E4\n", 0, 0, {4 - 32, 1, 4 - 32, 3}, 0},
    {"WordReadAsMove", kInitialFen, "usermove i1i2\n", 0, 0, {20, 66, 4, 65}, 0},
    {"TooShort", kInitialFen, "e2\n", 0, 0, {4, 1, '\n' - 'a', -'1'}, 0},
    {"Empty", kInitialFen, "", 0, 0, {-'a', -'1', -'a', -'1'}, 0},
    {"WordWithoutMove", kInitialFen, "usermove\n", 1, 0, {-'a', -'1', -'a', -'1'}, 0},
    {"ShortWord", kInitialFen, "go\n", 1, 0, {-'a', -'1', -'a', -'1'}, 0},
};
// clang-format on

class ConvertInput : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertInput, ReadsCoordinatesAndPromotion) {
  const ConvertCase& c = GetParam();
  const testing_support::setup s = setupFromFen(c.fen);
  // Exactly 64 squares on the heap: a read off the board is caught by the
  // address sanitizer.
  const auto board = std::make_unique<char[]>(64);
  std::memcpy(board.get(), s.board, 64);
  move candidate{};
  EXPECT_EQ(convertInput(c.text, s.lastMove, c.skipWord, board.get(), &candidate), c.onBoard);
  EXPECT_EQ((std::array<int, 4>{candidate.fromFile, candidate.fromRank, candidate.toFile, candidate.toRank}),
            c.squares);
  if (c.onBoard) {
    EXPECT_EQ(candidate.promotion, c.promotion);
    EXPECT_EQ(candidate.piece, s.board[c.squares[0] * 8 + c.squares[1]]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertInput, testing::ValuesIn(kConvertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// setboard: every position is checked before anything changes.

// Everything a refused set-up must leave alone.
struct gameSnapshot {
  std::string board;
  move lastMove;
  char sideToMove;
  std::vector<move> gameHistory;
  int base, top;
  std::vector<std::uint64_t> keys;
};

gameSnapshot snapshot(const protocolState& s) {
  gameSnapshot g{std::string(s.game.board, 64),
                 s.game.lastMove,
                 s.game.sideToMove,
                 s.game.moves,
                 s.game.positions.base,
                 s.game.positions.top,
                 {}};
  for (int i = HISTORY_FIRST; i < s.game.positions.top; ++i) g.keys.push_back(s.game.positions.key[i]);
  return g;
}

bool sameMove(const move& a, const move& b) { return std::memcmp(&a, &b, sizeof(move)) == 0; }

// The position and the game record; the repetition history aside.
void expectSamePosition(const gameSnapshot& before, const gameSnapshot& after) {
  EXPECT_EQ(after.board, before.board);
  EXPECT_TRUE(sameMove(after.lastMove, before.lastMove));
  EXPECT_EQ(after.sideToMove, before.sideToMove);
  ASSERT_EQ(after.gameHistory.size(), before.gameHistory.size());
  for (std::size_t i = 0; i < before.gameHistory.size(); ++i) {
    EXPECT_TRUE(sameMove(after.gameHistory[i], before.gameHistory[i])) << "record " << i;
  }
}

void expectSameGame(const gameSnapshot& before, const gameSnapshot& after) {
  expectSamePosition(before, after);
  EXPECT_EQ(after.base, before.base);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.keys, before.keys);
}

// A game under way: 1. e4 e5 2. Nf3, Black to move, the engine on Black.
std::unique_ptr<protocolState> gameUnderWay() {
  auto s = freshState();
  sendAll(s.get(), {"new", "force", "e2e4", "e7e5", "g1f3"});
  s->forceMode = 0;
  return s;
}

struct RejectCase {
  const char* name;
  const char* fen;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const RejectCase kRejectCases[] = {
    {"SevenRows", "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"NineRows", "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"NineSquaresInARow", "rnbqkbnr/pppppppp/8/8/4P4/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1"},
    {"NinePiecesInARow", "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"SevenSquaresInARow", "rnbqkbnr/pppppppp/8/8/7/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"EmptyRow", "rnbqkbnr/pppppppp//8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"DigitNine", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"DigitZero", "rnbqkbnr/pppppppp/08/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"LetterX", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1"},
    {"SideX", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1"},
    {"SideUpperCase", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1"},
    {"NoSide", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"},
    {"NothingAtAll", ""},
    {"TwoWhiteKings", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w - - 0 1"},
    {"NoBlackKing", "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1"},
    {"NoKings", "8/8/8/8/8/8/8/8 w - - 0 1"},
    {"WhitePawnOnLastRank", "P3k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"WhitePawnOnFirstRank", "4k3/8/8/8/8/8/8/P3K3 w - - 0 1"},
    {"BlackPawnOnFirstRank", "4k3/8/8/8/8/8/8/p3K3 b - - 0 1"},
    {"BlackPawnOnLastRank", "p3k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    {"BlackInCheckWhiteToMove", "4k3/8/8/8/8/8/8/4RK2 w - - 0 1"},
    {"WhiteInCheckBlackToMove", "4k3/8/8/8/8/8/8/3rK3 b - - 0 1"},
    {"EnPassantOnRankFour", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e4 0 1"},
    {"EnPassantOffTheBoard", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq j3 0 1"},
};
// clang-format on

class SetboardRejects : public ProtocolTest, public testing::WithParamInterface<RejectCase> {};

TEST_P(SetboardRejects, ChangesNothing) {
  auto s = gameUnderWay();
  s->gameInProgress = 1;
  const gameSnapshot before = snapshot(*s);
  // The message quotes the position refused.
  const std::string fen = GetParam().fen;
  const std::string message =
      fen.empty() ? "tellusererror Illegal position\n" : "tellusererror Illegal position: " + fen + "\n";
  EXPECT_EQ(send(s.get(), "setboard " + fen), message);
  expectSameGame(before, snapshot(*s));
  EXPECT_EQ(s->gameInProgress, 0) << "the engine must not play on in a position the interface did not get";
}

INSTANTIATE_TEST_SUITE_P(Cases, SetboardRejects, testing::ValuesIn(kRejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, RefusedPositionIsQuotedWithoutTheBlanksAround) {
  auto s = freshState();
  EXPECT_EQ(send(s.get(), "setboard   8/8/8/8/8/8/8/8 w - - 0 1 \r"),
            "tellusererror Illegal position: 8/8/8/8/8/8/8/8 w - - 0 1\n");
  EXPECT_EQ(send(s.get(), "setboard  "), "tellusererror Illegal position\n");
}

struct AcceptCase {
  const char* name;
  const char* fen;
  char side;
  const char* squares;   // "a1=R e4=-": squares and what must stand there
  const char* castle;    // rights of the a1, h1, a8 and h8 rooks, "1" held
  const char* lastMove;  // "e2e4 P-": its squares, then piece and captured
  int fiftyMoveCount;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

// Without an en passant square the last move is a standing piece of the side
// that moved: the first met, files a to h, ranks 1 to 8, from and to its square.
// clang-format off
const AcceptCase kAcceptCases[] = {
    {"Start", kInitialFen, 'W', "a1=R e1=K d1=Q e2=P e4=- e7=p e8=k h8=r", "1111", "a7a7 pp", 0},
    {"AfterE4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 'B', "e2=- e3=- e4=P", "1111",
     "e2e4 P-", 0},
    {"AfterD5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", 'W', "d5=p e5=P d7=-", "1111",
     "d7d5 p-", 0},
    {"EnPassantSquareWithoutPawn", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq d3 0 1", 'B',
     "d2=P d4=-", "1111", "a1a1 RR", 0},
    {"EnPassantSquareWithPawnBehind", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1", 'B',
     "e2=P e4=P", "1111", "a1a1 RR", 0},
    {"EnPassantSquareOfTheSideToMove", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1", 'W',
     "e4=P", "1111", "a7a7 pp", 0},
    {"CastlingKingAway", "r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 'W', "f1=K", "0011", "a8a8 rr", 0},
    {"CastlingRooksAway", "1r2k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", 'W', "g1=R b8=r", "1001", "b8b8 rr", 0},
    {"CastlingOtherLettersSkipped", "r3k2r/8/8/8/8/8/8/R3K2R b KxQ - 0 1", 'B', "a1=R", "1100", "a1a1 RR", 0},
    {"CastlingNone", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", 'W', "a8=r", "0000", "a8a8 rr", 0},
    {"SideToMoveInCheck", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 'B', "a8=k b7=Q b6=K", "0000", "b6b6 KK", 0},
    {"HalfMoveClock", "4k3/8/8/8/8/8/8/RQ2K3 w - - 37 80", 'W', "a1=R b1=Q", "0000", "e8e8 kk", 37},
    {"HalfMoveClockSaturates", "4k3/8/8/8/8/8/8/RQ2K3 w - - 99999999999 80", 'W', "e8=k", "0000", "e8e8 kk",
     INT_MAX},
};
// clang-format on

class SetboardAccepts : public ProtocolTest, public testing::WithParamInterface<AcceptCase> {};

TEST_P(SetboardAccepts, SetsUpTheGame) {
  const AcceptCase& c = GetParam();
  auto s = gameUnderWay();
  // Leftovers that a record built from scratch must not keep.
  s->game.lastMove.castleLost[0] = s->game.lastMove.castleLost[3] = 1;
  s->game.lastMove.enPassant = 1;
  s->game.lastMove.promotion = 'n';
  s->game.lastMove.castling = 'z';
  s->gameInProgress = 0;

  EXPECT_EQ(send(s.get(), std::string("setboard ") + c.fen), "");
  EXPECT_EQ(s->game.sideToMove, c.side);
  std::istringstream squares(c.squares);
  for (std::string item; squares >> item;) {
    EXPECT_EQ(s->game.board[(item[0] - 'a') * 8 + (item[1] - '1')], item[3]) << item;
  }
  const move& m = s->game.lastMove;
  char rights[17], record[8];
  std::snprintf(rights, sizeof rights, "%d%d%d%d", m.castle[0], m.castle[1], m.castle[2], m.castle[3]);
  std::snprintf(record, sizeof record, "%c%c%c%c %c%c", 'a' + m.fromFile, '1' + m.fromRank, 'a' + m.toFile,
                '1' + m.toRank, m.piece, m.captured);
  EXPECT_STREQ(rights, c.castle);
  EXPECT_STREQ(record, c.lastMove);
  EXPECT_EQ(m.fiftyMoveCount, c.fiftyMoveCount);
  EXPECT_EQ((std::array<int, 4>{m.castleLost[0], m.castleLost[1], m.castleLost[2], m.castleLost[3]}),
            (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(m.enPassant, 0);
  EXPECT_EQ(m.promotion, 'X');
  EXPECT_EQ(m.castling, 0);

  EXPECT_EQ(s->gameInProgress, 1);
  ASSERT_EQ(historyCount(s->game), 1);
  EXPECT_TRUE(sameMove(s->game.moves[0], m));
  EXPECT_EQ(s->game.positions.base, HISTORY_FIRST);
  EXPECT_EQ(s->game.positions.top, HISTORY_FIRST);
  EXPECT_EQ(s->engineSide, 'B') << "the sides stay as they were";
}

INSTANTIATE_TEST_SUITE_P(Cases, SetboardAccepts, testing::ValuesIn(kAcceptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, SetboardForgetsThePreviousDoubleStep) {
  // 1. e4 a6 2. e5 d5 allows e5xd6; the same position set up without an
  // en passant square does not.
  auto s = freshState();
  sendAll(s.get(), {"new", "force", "e2e4", "a7a6", "e4e5", "d7d5"});
  send(s.get(), "setboard rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3");
  EXPECT_EQ(send(s.get(), "e5d6"), "Illegal move: e5d6\n");
  // With the square given it is allowed.
  send(s.get(), "setboard rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
  EXPECT_EQ(send(s.get(), "e5d6"), "");
  EXPECT_EQ(s->game.board[3 * 8 + 4], '-') << "the pawn taken en passant leaves d5";
}

// ---------------------------------------------------------------------------
// The game record: moves, take-backs, and a game longer than 500 records.

TEST_F(ProtocolTest, OpponentMoveOffTheBoardChangesNothing) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "new", "force"});
  const gameSnapshot before = snapshot(*s);
  EXPECT_EQ(send(s.get(), "usermove i1i2"), "Illegal move: i1i2\n");
  EXPECT_EQ(send(s.get(), "usermove e2"), "Illegal move: e2\n");
  EXPECT_EQ(send(s.get(), "usermove e2e5"), "Illegal move: e2e5\n");
  expectSameGame(before, snapshot(*s));
}

TEST_F(ProtocolTest, NothingToTakeBackIsIgnored) {
  auto s = freshState();
  sendAll(s.get(), {"new", "force"});
  const gameSnapshot atStart = snapshot(*s);
  EXPECT_EQ(send(s.get(), "undo"), "");
  EXPECT_EQ(send(s.get(), "remove"), "");
  expectSameGame(atStart, snapshot(*s));

  send(s.get(), "e2e4");
  const gameSnapshot afterOne = snapshot(*s);
  EXPECT_EQ(send(s.get(), "remove"), "");
  expectSameGame(afterOne, snapshot(*s));
}

TEST_F(ProtocolTest, TakeBacksRestoreThePosition) {
  auto s = freshState();
  sendAll(s.get(), {"new", "force", "e2e4"});
  const gameSnapshot afterE4 = snapshot(*s);
  sendAll(s.get(), {"e7e5", "undo"});
  expectSamePosition(afterE4, snapshot(*s));
  EXPECT_EQ(s->game.sideToMove, 'B');

  const gameSnapshot beforeTwo = snapshot(*s);
  sendAll(s.get(), {"d7d5", "e4d5", "remove"});
  expectSamePosition(beforeTwo, snapshot(*s));
  EXPECT_EQ(s->game.sideToMove, 'B') << "remove keeps the side to move";
}

TEST_F(ProtocolTest, RecordGrowsPastFiveHundredAndTakesBackToTheStart) {
  // Knights out and back: 600 half-moves, far past 500 records.
  auto s = freshState();
  const gameSnapshot atStart = snapshot(*s);
  const char* const shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  captureOutput([&] {
    handleLine(s.get(), "new");
    handleLine(s.get(), "force");
    for (int i = 0; i < 600; ++i) handleLine(s.get(), shuffle[i % 4]);
  });
  ASSERT_EQ(historyCount(s->game), 601);
  EXPECT_EQ(std::string(s->game.board, 64), atStart.board);

  captureOutput([&] {
    for (int i = 0; i < 300; ++i) handleLine(s.get(), "remove");
  });
  EXPECT_EQ(historyCount(s->game), 1);
  EXPECT_EQ(s->game.sideToMove, 'W');
  EXPECT_EQ(std::string(s->game.board, 64), atStart.board);
  EXPECT_TRUE(sameMove(s->game.lastMove, atStart.lastMove));
  EXPECT_EQ(send(s.get(), "e2e4"), "") << "the game goes on from the start";
}

TEST_F(ProtocolTest, AnalysisTakesMovesOfEitherSide) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "new"});
  s->analyzeMode = 1;
  EXPECT_EQ(send(s.get(), "usermove e2e4"), "");
  EXPECT_EQ(send(s.get(), "usermove e7e5"), "") << "Black is the engine's side";
  EXPECT_EQ(s->game.board[4 * 8 + 4], 'p');
  EXPECT_EQ(s->game.sideToMove, 'W');
}

// ---------------------------------------------------------------------------
// Commands of the newer protocol: quiet acceptance or the error reply.

struct ReplyCase {
  const char* name;
  const char* line;
  const char* reply;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ReplyCase kReplyCases[] = {
    {"Otim", "otim 300", ""},
    {"Post", "post", ""},
    {"Nopost", "nopost", ""},
    {"Random", "random", ""},
    {"Name", "name Some Person", ""},
    {"Draw", "draw", ""},
    {"Accepted", "accepted memory", ""},
    {"Rejected", "rejected smp", ""},
    {"MoveNowWhileIdle", "?", ""},
    {"Status", ".", ""},
    {"Nps", "nps 1000", "Error (unknown command): nps\n"},
    {"Cores", "cores 1", ""},
    {"OptionNotOffered", "option Contempt=4", "Error (unknown option): Contempt\n"},
    // Without a book, bk lists none, then the empty line that ends the list.
    {"Book", "bk", " no book moves\n\n"},
    {"Playother", "playother", "Error (unknown command): playother\n"},
    {"Pause", "pause", "Error (unknown command): pause\n"},
    {"Egtpath", "egtpath syzygy /tb", ""},
    {"BareMove", "e2e4", "Error (unknown command): e2e4\n"},
};
// clang-format on

class NewerProtocolReply : public ProtocolTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(NewerProtocolReply, AcceptsOrAnswersTheError) {
  auto s = freshState();
  sendAll(s.get(), {"protover 2", "accepted usermove", "new", "force"});
  const gameSnapshot before = snapshot(*s);
  EXPECT_EQ(send(s.get(), GetParam().line), GetParam().reply);
  expectSameGame(before, snapshot(*s));
}

INSTANTIATE_TEST_SUITE_P(Cases, NewerProtocolReply, testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Commands the engine has no use for and that want no reply: accepted
// without a word under either protocol, never read as a move, so that an
// interface that sends no "protover" is not told of an illegal move.

struct QuietCase {
  const char* name;
  const char* line;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const QuietCase kQuietCases[] = {
    {"Random", "random"},
    {"XboardAgain", "xboard"},
    {"Egtpath", "egtpath syzygy /tb"},
    {"Post", "post"},
    {"Nopost", "nopost"},
    {"Otim", "otim 6000"},
    {"Name", "name Some Person"},
    {"Draw", "draw"},
    {"Rejected", "rejected usermove"},
    {"MoveNowWhileIdle", "?"},
    {"Status", "."},
    {"Computer", "computer"},
    {"Hard", "hard"},
    {"Easy", "easy"},
};
// clang-format on

class QuietCommand : public ProtocolTest, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietCommand, AcceptedUnderEitherProtocol) {
  for (const int protover : {0, 1}) {
    auto s = freshState();
    if (protover) sendAll(s.get(), {"protover 2"});
    sendAll(s.get(), {"new", "force", "e2e4"});
    const gameSnapshot before = snapshot(*s);
    EXPECT_EQ(send(s.get(), GetParam().line), "") << (protover ? "after protover" : "without protover");
    expectSameGame(before, snapshot(*s));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietCommand, testing::ValuesIn(kQuietCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The program starts with a game in progress, as if "new" had come; on a
// server the game still starts with "rating".

struct StartCase {
  const char* name;
  std::vector<std::string> lines;
  int gameInProgress;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const StartCase kStartCases[] = {
    {"AtStartUp", {}, 1},
    {"OldProtocolGuiDialect", {"random", "force", "e2e4"}, 1},
    {"LocalOpponent", {"protover 2", "ics -"}, 1},
    {"ServerBeforeRating", {"protover 2", "ics freechess.org", "new"}, 0},
    {"ServerAfterRating", {"protover 2", "ics freechess.org", "new", "rating 2000 1500"}, 1},
    {"ServerAgainMidGame", {"protover 2", "ics freechess.org", "rating 2000 1500", "ics freechess.org"}, 1},
    {"ResultEndsIt", {"result 1-0 {White resigns}"}, 0},
};
// clang-format on

class StartGame : public ProtocolTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartGame, InProgressOrNot) {
  auto s = freshState();
  sendAll(s.get(), GetParam().lines);
  EXPECT_EQ(s->gameInProgress, GetParam().gameInProgress);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartGame, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A desktop GUI's opening under the old protocol: no "protover", no "new";
// "random", then its own move in force mode, then "go". The engine answers
// with a move for Black and never reads a line as a move that is not one.
TEST_F(ProtocolTest, GuiWithoutNewGetsTheEnginesMove) {
  auto s = freshState();
  const std::string queued = "xboard\nrandom\nforce\ne2e4\nsd 2\ngo\n";
  appendInput(&s->pendingInput, queued.data(), static_cast<int>(queued.size()));
  const std::string printed = captureOutput([&] { EXPECT_EQ(runProtocol(s.get()), 0); });
  EXPECT_EQ(printed.find("Illegal"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
  EXPECT_EQ(printed.rfind("move ", 0), 0u) << "no thinking lines without \"post\": " << printed;
  EXPECT_EQ(historyCount(s->game), 3) << printed;
  EXPECT_EQ(s->game.sideToMove, 'W');
}

}  // namespace

}  // namespace engine
