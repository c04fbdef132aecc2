// The UCI mode: which command a line reaches, the words of "go", the time
// budget, score and move text, the options, the position a "position" line
// sets up, and the info lines of a short search.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hash/history.h"
#include "hash/transposition.h"
#include "search/driver.h"
#include "session/input_queue.h"
#include "state/make_move.h"
#include "support/engine.h"
#include "support/setup.h"
#include "uci/uci.h"
#include "uci/uci_go.h"
#include "uci/uci_report.h"
#include "uci_lines_fixture.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::captureOutput;
using testing_support::setupFromFen;

// ---- Which handler a line reaches.

struct CommandCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters GoogleTest allows there.
  const char* name;
  const char* line;
  const char* command;    // null: no command
  const char* arguments;  // what follows the command word
  uciInSearch inSearch;   // what the line does during a search
};
// GoogleTest finds this by argument lookup and prints the case by name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const CommandCase kCommandCases[] = {
    {"Uci", "uci", "uci", "", IN_SEARCH_WAITS},
    {"BlanksAround", " \t isready \t", "isready", " \t", IN_SEARCH_RUNS},
    {"NewGameIsNotUci", "ucinewgame", "ucinewgame", "", IN_SEARCH_WAITS},
    {"PositionKeepsItsWords", "position startpos moves e2e4", "position", " startpos moves e2e4", IN_SEARCH_WAITS},
    {"GoWithTabs", "go\tdepth 3", "go", "\tdepth 3", IN_SEARCH_WAITS},
    {"UnknownWordsBeforeACommandAreSkipped", "joho debug on", "debug", " on", IN_SEARCH_RUNS},
    {"FirstCommandWins", "stop quit", "stop", " quit", IN_SEARCH_STOPS},
    {"PrefixIsNoCommand", "goxyz", nullptr, nullptr, IN_SEARCH_WAITS},
    {"LongerWordIsNoCommand", "quitting now", nullptr, nullptr, IN_SEARCH_WAITS},
    {"CaseMatters", "ISREADY", nullptr, nullptr, IN_SEARCH_WAITS},
    {"XboardWordIsNoCommand", "protover 2", nullptr, nullptr, IN_SEARCH_WAITS},
    {"Blank", "   ", nullptr, nullptr, IN_SEARCH_WAITS},
    {"Empty", "", nullptr, nullptr, IN_SEARCH_WAITS},
    {"SetOption", "setoption name Hash value 64", "setoption", " name Hash value 64", IN_SEARCH_WAITS},
    {"PonderHit", "ponderhit", "ponderhit", "", IN_SEARCH_PONDERHIT},
    {"Register", "register later", "register", " later", IN_SEARCH_RUNS},
    {"Quit", "quit", "quit", "", IN_SEARCH_QUITS},
};
// clang-format on

class UciCommand : public testing::TestWithParam<CommandCase> {};

// For a line without a command only the null result counts: neither the arguments pointer nor the
// inSearch column of such a row is compared. For the others the arguments must start right behind
// the command word, blanks included, so "go\tdepth 3" leaves "\tdepth 3".
TEST_P(UciCommand, ReachesThisHandler) {
  const CommandCase& c = GetParam();
  const char* arguments = "unset";
  const uciCommand* command = findUciCommand(c.line, &arguments);
  if (!c.command) {
    EXPECT_EQ(command, nullptr);
    return;
  }
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(command->word, c.command);
  EXPECT_STREQ(arguments, c.arguments);
  EXPECT_EQ(command->inSearch, c.inSearch);
}

INSTANTIATE_TEST_SUITE_P(Cases, UciCommand, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text goes in with its length, and the line end may be missing. The refused rows sit close to
// the word: other case, a longer word, a second word, and one letter short.
TEST(UciModeLine, OnlyTheWordUciWithBlanksAround) {
  const struct {
    const char* text;
    int isUci;
  } cases[] = {{"uci\n", 1},        {"  uci \r\n", 1}, {"uci", 1},      {"\tuci\t\n", 1}, {"UCI\n", 0},
               {"ucinewgame\n", 0}, {"uci x\n", 0},    {"xboard\n", 0}, {"\n", 0},        {"uc\n", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(isUciLine(c.text, static_cast<int>(std::strlen(c.text))), c.isUci) << '"' << c.text << '"';
  }
}

// ---- The words of "go".

// The words of a "go" line read in the initial position.
goParameters goOf(const char* words, std::string* complaints) {
  // parseGo needs a game because the moves after "searchmoves" are kept or refused by the rules of
  // its position; here that is always the initial one, with White to move.
  gameRecord game;
  newGame(&game);
  return parseGo(words, &game, complaints);
}

// Index 0 is White and 1 is Black, and every numeric limit has a value of its own, so two swapped
// fields would show. A searchMoveCount of -1 means no restriction on the moves.
TEST(ParseGo, ReadsEveryLimit) {
  std::string complaints;
  const goParameters go = goOf(
      " wtime 60000 btime 50000 winc 1000 binc 900 movestogo 12 movetime 700 depth 5 "
      "nodes 123456 mate 3 infinite ponder",
      &complaints);
  EXPECT_EQ(complaints, "");
  EXPECT_EQ(go.time[0], 60000);
  EXPECT_EQ(go.time[1], 50000);
  EXPECT_EQ(go.increment[0], 1000);
  EXPECT_EQ(go.increment[1], 900);
  EXPECT_EQ(go.movesToGo, 12);
  EXPECT_EQ(go.moveTime, 700);
  EXPECT_EQ(go.depth, 5);
  EXPECT_EQ(go.nodes, 123456);
  EXPECT_EQ(go.mate, 3);
  EXPECT_EQ(go.infinite, 1);
  EXPECT_EQ(go.ponder, 1);
  EXPECT_EQ(go.searchMoveCount, -1);
}

// Clocks, move time and nodes use -1 for "not given", so that a clock of 0 stays a real reading;
// the other limits use 0.
TEST(ParseGo, AbsentLimitsStayUnset) {
  std::string complaints;
  const goParameters go = goOf("", &complaints);
  EXPECT_EQ(go.time[0], -1);
  EXPECT_EQ(go.time[1], -1);
  EXPECT_EQ(go.moveTime, -1);
  EXPECT_EQ(go.nodes, -1);
  EXPECT_EQ(go.depth, 0);
  EXPECT_EQ(go.infinite + go.ponder + go.mate + go.movesToGo, 0);
  // The overhead of 50 is not taken off here: the hard limit is the default move time itself.
  EXPECT_EQ(planTime(uciClock(go, 'W', 50)).hard, DEFAULT_MOVE_TIME) << "nothing given: the default time";
}

// An illegal move does not end the list: e2e5 is reported, g1f3 after it is still kept, and e7e5
// is refused because White is to move. The word "depth" then ends the list and is read as a limit.
TEST(ParseGo, SearchMovesKeepsTheLegalOnesAndReadsOn) {
  std::string complaints;
  const goParameters go = goOf("searchmoves e2e4 e2e5 g1f3 e7e5 depth 4", &complaints);
  ASSERT_EQ(go.searchMoveCount, 2);
  // File and rank count from 0, origin first: e2e4 is 4, 1 to 4, 3 and g1f3 is 6, 0 to 5, 2.
  EXPECT_EQ(go.searchMoves[0], makeCompactMove(4, 1, 4, 3));
  EXPECT_EQ(go.searchMoves[1], makeCompactMove(6, 0, 5, 2));
  EXPECT_EQ(go.depth, 4);
  EXPECT_NE(complaints.find("e2e5"), std::string::npos) << complaints;
  EXPECT_NE(complaints.find("e7e5"), std::string::npos) << complaints;
}

// The count goes back to -1 and not to 0, so a list with nothing usable in it reads like no list
// at all.
TEST(ParseGo, SearchMovesWithoutALegalMoveSearchesAll) {
  std::string complaints;
  const goParameters go = goOf("searchmoves a1a8 zz", &complaints);
  EXPECT_EQ(go.searchMoveCount, -1);
  EXPECT_NE(complaints.find("all moves"), std::string::npos) << complaints;
}

// One bad value must not cost the words after it, so the bad and the good stand mixed in one line.
// Values that are numbers but too low are raised, while text that is no number, or no number that
// fits, leaves the limit unset.
TEST(ParseGo, BadNumbersAndUnknownWordsAreReportedAndSkipped) {
  std::string complaints;
  const goParameters go =
      goOf("depth x wtime -300 frobnicate nodes 0 movetime 12abc btime 99999999999999999999", &complaints);
  EXPECT_EQ(go.depth, 0);
  // Stored as it came, a negative time could be taken for the -1 of a clock that was not given.
  EXPECT_EQ(go.time[0], 0);  // a clock already past zero
  // Zero nodes becomes the smallest limit, one node, and not "no limit".
  EXPECT_EQ(go.nodes, 1);
  // "12abc" is refused as a whole; its leading 12 is not used.
  EXPECT_EQ(go.moveTime, -1);
  // Twenty nines are more than 64 bits hold. The value is dropped and not cut down to the largest
  // one.
  EXPECT_EQ(go.time[1], -1);
  EXPECT_NE(complaints.find("depth"), std::string::npos);
  EXPECT_NE(complaints.find("frobnicate"), std::string::npos);
  EXPECT_NE(complaints.find("movetime"), std::string::npos);
  EXPECT_NE(complaints.find("btime"), std::string::npos);
}

// Three outcomes are kept apart: a depth, -1 for a perft that was asked for wrongly, and 0 when
// the word is absent. The rows 0, 64 and 65 pin the ends of the range.
TEST(ParseGo, PerftTakesADepthFromOneToSixtyFour) {
  const struct {
    const char* words;
    int perft;
    const char* complaint;  // a part of it, or "" for none
  } cases[] = {
      {"perft 3", 3, ""},
      {"perft 64", 64, ""},
      {"perft 0", -1, "perft needs a depth from 1 to 64"},
      {"perft 65", -1, "perft needs a depth from 1 to 64"},
      {"perft x", -1, "perft needs a number, not 'x'"},
      {"perft", -1, "perft needs a number"},
      {"depth 3", 0, ""},
  };
  for (const auto& c : cases) {
    std::string complaints;
    const goParameters go = goOf(c.words, &complaints);
    EXPECT_EQ(go.perft, c.perft) << c.words;
    // An empty string would be found in any text, so a row without a complaint is compared exactly
    // instead.
    if (*c.complaint) EXPECT_NE(complaints.find(c.complaint), std::string::npos) << c.words << ": " << complaints;
    else EXPECT_EQ(complaints, "") << c.words;
  }
}

// ---- What "go" tells the time manager.

struct ClockCase {
  const char* name;
  const char* go;
  // Chooses which of the two clocks counts, 'W' or 'B'. The opponent's clock is not used in its
  // place: with only wtime given, Black has NO_CLOCK.
  char side;
  std::int64_t timeLeft, increment;
  int movesToGo;
  std::int64_t moveTime;
  // 1 when depth, nodes, mate or infinite is given, also next to a clock. The rows for movetime
  // and for ponder with a clock leave it 0.
  int otherLimit;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ClockCase kClockCases[] = {
    {"WhiteReadsItsOwnClock", "wtime 60000 btime 1000 winc 1000 binc 0", 'W', 60000, 1000, 0, NO_CLOCK, 0},
    {"BlackReadsItsOwnClock", "wtime 1000 btime 80000 winc 0 binc 500", 'B', 80000, 500, 0, NO_CLOCK, 0},
    {"MovesToGo", "wtime 30000 btime 30000 movestogo 10", 'W', 30000, 0, 10, NO_CLOCK, 0},
    {"MoveTime", "movetime 1000", 'W', NO_CLOCK, 0, 0, 1000, 0},
    {"MoveTimeWithAClock", "movetime 5000 wtime 2000", 'W', 2000, 0, 0, 5000, 0},
    {"OnlyTheOpponentsClock", "wtime 60000", 'B', NO_CLOCK, 0, 0, NO_CLOCK, 0},
    {"EmptyClock", "wtime 0 btime 0", 'W', 0, 0, 0, NO_CLOCK, 0},
    {"Depth", "depth 7", 'W', NO_CLOCK, 0, 0, NO_CLOCK, 1},
    {"Nodes", "nodes 5000", 'W', NO_CLOCK, 0, 0, NO_CLOCK, 1},
    {"Mate", "mate 3", 'W', NO_CLOCK, 0, 0, NO_CLOCK, 1},
    {"Infinite", "infinite", 'W', NO_CLOCK, 0, 0, NO_CLOCK, 1},
    {"DepthWithAClock", "depth 7 wtime 9000", 'W', 9000, 0, 0, NO_CLOCK, 1},
    {"PonderReadsTheClock", "ponder wtime 9000 winc 90", 'W', 9000, 90, 0, NO_CLOCK, 0},
};
// clang-format on

class UciClock : public testing::TestWithParam<ClockCase> {};

// The overhead of 70 must come out unchanged: uciClock only hands it on, and planTime is where it
// is subtracted.
TEST_P(UciClock, FeedsTheTimeManager) {
  const ClockCase& c = GetParam();
  std::string complaints;
  const goParameters go = goOf(c.go, &complaints);
  const clockInputs clock = uciClock(go, c.side, 70);
  EXPECT_EQ(clock.timeLeft, c.timeLeft);
  EXPECT_EQ(clock.increment, c.increment);
  EXPECT_EQ(clock.movesToGo, c.movesToGo);
  EXPECT_EQ(clock.moveTime, c.moveTime);
  EXPECT_EQ(clock.otherLimit, c.otherLimit);
  EXPECT_EQ(clock.moveOverhead, 70);
}

INSTANTIATE_TEST_SUITE_P(Cases, UciClock, testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first plan is 1000 - 50 = 950 ms. With an overhead of 0 the whole 100 ms remain.
TEST(UciClockPlan, MoveTimeIsThatTimeLessTheOverhead) {
  std::string complaints;
  EXPECT_EQ(planTime(uciClock(goOf("movetime 1000", &complaints), 'W', 50)).hard, 950);
  EXPECT_EQ(planTime(uciClock(goOf("movetime 100", &complaints), 'W', 0)).hard, 100);
  // movestogo 1 with 249 ms: most of the clock, never all of it.
  const timePlan last = planTime(uciClock(goOf("wtime 249 btime 249 movestogo 1", &complaints), 'W', 50));
  // Bounds and not exact values: the soft limit must use a fair part of the clock, and the hard
  // limit must stay below 249 - 50 = 199 ms.
  EXPECT_GT(last.soft, 100);
  EXPECT_LT(last.hard, 249 - 50);
}

// ---- Score text.

TEST(UciScore, CentipawnsTowardZeroAndMatesInMoves) {
  // Inner scores are tenths of a centipawn, and the division drops the rest: 250 is cp 25, and -25
  // is cp -2, not -3. Each ply to the mate takes 1000 off MATEVAL, so 3 plies are mate 2, and
  // being mated in 4 plies is mate -2.
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {250, "cp 25"},
      {-25, "cp -2"},
      {0, "cp 0"},
      {899999, "cp 89999"},
      {MATEVAL - 1000, "mate 1"},
      {MATEVAL - 3000, "mate 2"},
      {-(MATEVAL - 2000), "mate -1"},
      {-(MATEVAL - 4000), "mate -2"},
      // A mate the table kept, whose distance nobody knows: no distance is made up.
      {HASHMATEVAL, "cp 90000"},
      {-HASHMATEVAL, "cp -90000"},
  };
  for (const auto& c : cases) {
    char text[32];
    // The return value is the length of the text without its closing NUL.
    EXPECT_EQ(writeScore(text, sizeof text, c.value), static_cast<int>(std::strlen(c.text))) << c.value;
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

// ---- Lines through the loop's handlers, without a search.

using testing_support::UciLines;

// The whole answer is compared, so a new option, another default, other limits or another order
// must be entered here too. The version comes from a macro that expands to a string literal,
// joined with its neighbours by the compiler.
TEST_F(UciLines, HandshakeNamesEveryOptionThenUciok) {
  EXPECT_EQ(handle("uci"), "id name Vadav-Talvo " PROJECT_VERSION_TEXT
                           "\n"
                           "id author the Vadav-Talvo developers\n"
                           "option name Hash type spin default 32 min 1 max 65536\n"
                           "option name Clear Hash type button\n"
                           "option name Ponder type check default false\n"
                           "option name Move Overhead type spin default 50 min 0 max 5000\n"
                           "option name Threads type spin default 1 min 1 max 256\n"
                           "option name MultiPV type spin default 1 min 1 max 256\n"
                           "option name Skill Level type spin default 20 min 0 max 20\n"
                           "option name UCI_LimitStrength type check default false\n"
                           "option name UCI_Elo type spin default 1711 min 612 max 1860\n"
                           "option name UCI_Chess960 type check default false\n"
                           "option name UCI_ShowWDL type check default false\n"
                           "option name OwnBook type check default false\n"
                           "option name Book File type string default <empty>\n"
                           "option name Book Depth type spin default 20 min 1 max 200\n"
                           "uciok\n");
  EXPECT_EQ(handle("isready"), "readyok\n");
}

// "quit" is sent without handle(), because handle() expects the 1 that keeps the loop running and
// "quit" returns 0. "stop" and "ponderhit" outside a search print nothing, not even a bestmove.
TEST_F(UciLines, QuitEndsTheLoopAndGarbageDoesNot) {
  std::string printed = captureOutput([&] { EXPECT_EQ(handleUciLine(session_.get(), "quit"), 0); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(handle("xyzzy plugh"), "info string unknown command 'xyzzy'\n");
  // Each byte that is not printable ASCII is shown as one question mark. The marks are escaped
  // because two of them before a quote would form a trigraph.
  EXPECT_EQ(handle(std::string("\x01\x7f\xff", 3)), "info string unknown command '\?\?\?'\n");
  EXPECT_EQ(handle(""), "");
  EXPECT_EQ(handle("stop"), "");
  EXPECT_EQ(handle("ponderhit"), "");
  EXPECT_EQ(handle("debug on"), "");
}

// A name may hold blanks, so it runs up to the word "value"; a button such as Clear Hash has none.
// The Hash change reaches the engine's own table, which TearDown sets back to its default size.
TEST_F(UciLines, OptionsByNameInAnyCase) {
  EXPECT_EQ(handle("setoption name move overhead value 120"), "");
  EXPECT_EQ(session_->options.moveOverhead, 120);
  EXPECT_EQ(handle("setoption name PONDER value true"), "");
  EXPECT_EQ(session_->options.ponder, 1);
  EXPECT_EQ(handle("setoption name Hash value 3"), "");
  EXPECT_EQ(testEngine().table().megabytes, 2);  // rounded down to a power of two
  EXPECT_EQ(handle("setoption name Clear Hash"), "");
}

// The numbers lie just outside the limits of the handshake: 5001 and -1 for Move Overhead, 0 and
// 65537 for Hash. A missing value is refused like a wrong one.
TEST_F(UciLines, BadOptionsChangeNothing) {
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"setoption name Move Overhead value 5001", "Move Overhead takes"},
      {"setoption name Move Overhead value -1", "Move Overhead takes"},
      {"setoption name Move Overhead value ten", "Move Overhead takes"},
      {"setoption name Move Overhead", "Move Overhead takes"},
      {"setoption name Hash value 0", "Hash takes"},
      {"setoption name Hash value 65537", "Hash takes"},
      {"setoption name Ponder value maybe", "Ponder takes"},
      {"setoption name Contempt value 4", "unknown option 'Contempt'"},
      {"setoption Hash 64", "setoption needs a name"},
  };
  for (const auto& c : cases) {
    const std::string printed = handle(c.line);
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // "info string".
    EXPECT_EQ(printed.rfind("info string ", 0), 0u) << c.line << " printed " << printed;
    EXPECT_NE(printed.find(c.says), std::string::npos) << c.line << " printed " << printed;
    // All three settings are checked after every line, so a refused line may not change another
    // option either.
    EXPECT_EQ(session_->options.moveOverhead, MOVE_OVERHEAD_DEFAULT);
    EXPECT_EQ(session_->options.ponder, 0);
    EXPECT_EQ(testEngine().table().megabytes, DEFAULT_TABLE_MEGABYTES);
  }
}

// boardOf takes only the board from the FEN, so the side to move is checked on its own and the
// counters at the end of the FEN are not compared.
TEST_F(UciLines, PositionPlaysTheMovesFromStartOrFen) {
  EXPECT_EQ(handle("position startpos moves e2e4 e7e5 g1f3"), "");
  EXPECT_EQ(boardText(session_->game.board), boardOf("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"));
  EXPECT_EQ(session_->game.sideToMove, 'B');
  // The history counts positions, the starting one included: 1 + 3 moves = 4.
  EXPECT_EQ(historyCount(session_->game), 4);

  // Counters may be left out; an under-promotion is played as sent.
  EXPECT_EQ(handle("position fen 8/4P3/8/8/8/8/k7/7K w - - moves e7e8n a2a1"), "");
  EXPECT_EQ(boardText(session_->game.board), boardOf("4N3/8/8/8/8/8/8/k6K w - - 1 2"));
  EXPECT_EQ(session_->game.sideToMove, 'W');
}

// A position that cannot be set leaves none: "go" answers at once with no
// move instead of searching the position before it, or the moves up to a
// bad one, until a good "position" comes.
TEST_F(UciLines, RefusedPositionLeavesNoneToSearch) {
  const struct {
    const char* line;
    const char* says;  // what the info string names
  } cases[] = {
      {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "bad FEN '8/8/8/8/8/8/8/8 w - - 0 1'"},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "bad FEN"},
      {"position fen", "bad FEN ''"},
      {"position", "position needs startpos or fen"},
      {"position somewhere", "not 'somewhere'"},
      {"position startpos moves e2e4 e7e5 e1e3 g1f3", "illegal move 'e1e3'"},
      {"position startpos moves e2e4q", "illegal move 'e2e4q'"},
      {"position startpos moves e2e4 0000", "illegal move '0000'"},
      {"position startpos moves e2", "illegal move 'e2'"},
      {"position fen 8/4P3/8/8/8/8/k7/7K w - - 0 1 moves e7e8x", "illegal move 'e7e8x'"},
  };
  for (const auto& c : cases) {
    // A good position comes first in each round, so a refusal that left the old position standing
    // would show as a real search below.
    handle("position startpos moves d2d4");
    const std::string refused = handle(c.line);
    EXPECT_EQ(refused.rfind("info string ", 0), 0u) << c.line << " printed " << refused;
    EXPECT_NE(refused.find(c.says), std::string::npos) << c.line << " printed " << refused;
    const std::string answer = handle("go depth 3");
    // The reason for the refusal is kept and told again in the answer to "go", so the user sees
    // why nothing is searched.
    EXPECT_EQ(answer.rfind("info string no position to search (", 0), 0u) << c.line << " then go printed " << answer;
    EXPECT_NE(answer.find(c.says), std::string::npos) << answer;
    // Everything behind the first line end must be this one line: no info line and no second
    // bestmove.
    EXPECT_EQ(answer.substr(answer.find('\n') + 1), "bestmove 0000\n") << c.line;
    // The next good position is searched as usual.
    handle("position startpos moves e2e4");
    // Two searches for two questions: that a bestmove is printed at all, and that it is not the
    // null move.
    EXPECT_NE(handle("go depth 1").find("bestmove "), std::string::npos);
    EXPECT_EQ(handle("go depth 1").find("bestmove 0000"), std::string::npos) << "after " << c.line;
  }
  // "ucinewgame" also lifts a refusal, without a new "position" line: the search then starts from
  // the initial position.
  handle("position garbage");
  handle("ucinewgame");
  EXPECT_EQ(handle("go depth 1").find("bestmove 0000"), std::string::npos) << "after ucinewgame";
}

TEST_F(UciLines, GamesOfAnyLength) {
  // Knights out and back, 150 times: 600 half-moves in one line.
  std::string line = "position startpos moves";
  // The start position returns after every four half-moves, and no pawn moves or captures occur.
  // The game passes the limits for repetition and for fifty moves, yet every move is still played.
  for (int i = 0; i < 150; ++i) line += " g1f3 g8f6 f3g1 f6g8";
  EXPECT_EQ(handle(line), "");
  // 150 x 4 = 600 half-moves and the starting position make 601 entries.
  EXPECT_EQ(historyCount(session_->game), 601);
  EXPECT_EQ(boardText(session_->game.board), boardOf(testing_support::kInitialFen));
  EXPECT_EQ(session_->game.sideToMove, 'W');
}

TEST_F(UciLines, NewGameGoesBackToTheStart) {
  handle("position startpos moves e2e4");
  EXPECT_EQ(handle("ucinewgame"), "");
  EXPECT_EQ(boardText(session_->game.board), boardOf(testing_support::kInitialFen));
  // One entry is the initial position itself; the move played before is gone from the history.
  EXPECT_EQ(historyCount(session_->game), 1);
}

// ---- A short search shows only exact values.

// Records whether an iteration fell outside its window early in the search.
void noteEarlyBound(const iterationReport& report, void* frontEnd) {
  // The flag is set and never cleared, so one early report among all iterations is enough.
  // `frontEnd` must point to an int, as the hooks below arrange.
  if (report.outsideWindow && report.elapsed < UCI_BOUND_LINES_AFTER) *static_cast<int*>(frontEnd) = 1;
}

TEST_F(UciLines, ShortSearchShowsNoBoundLines) {
  // The depth that first sees the mate in two jumps far above its window
  // and is searched again (checked first, so that the case shows the fault).
  const char* fen = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
  testing_support::setup s = setupFromFen(fen);
  positionHistory history;
  clearStack(&history);
  int earlyBound = 0, score = 0;
  searchHooks hooks{};
  hooks.iterationDone = noteEarlyBound;
  hooks.frontEnd = &earlyBound;
  // Emptied before each of the two searches, so that the second cannot take the mate from what the
  // first one stored and skip the jump out of the window.
  clearTransposition(&testEngine().table());
  // This direct search has the same position and depth as the "go depth 3" below, with no time or
  // node limit. It shows through the hook what the UCI lines must leave out.
  searchPosition(&testEngine().search(), s.board, s.lastMove, 'W',
                 searchLimits{3, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0}, &score, &history, &hooks);
  // If no early bound came up, the absence of bound lines below would prove nothing, so the test
  // stops here.
  ASSERT_EQ(earlyBound, 1);

  clearTransposition(&testEngine().table());
  handle(std::string("position fen ") + fen);
  const std::string printed = handle("go depth 3");
  std::istringstream lines(printed);
  std::vector<std::string> infos;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("info depth ", 0) == 0) infos.push_back(line);
  }
  ASSERT_GE(infos.size(), 3u) << printed;
  for (const std::string& line : infos) {
    // "bound" is part of both "lowerbound" and "upperbound", so one search covers the two kinds.
    EXPECT_EQ(line.find("bound"), std::string::npos) << printed;
  }
  // The blank after the 2 keeps a longer number such as 20 from matching. The mate takes three
  // plies, (3 + 1) / 2 = 2 moves, and must stand in the last info line.
  EXPECT_NE(infos.back().find("score mate 2 "), std::string::npos) << printed;
  EXPECT_NE(printed.find("\nbestmove "), std::string::npos) << printed;
}

}  // namespace
}  // namespace engine
