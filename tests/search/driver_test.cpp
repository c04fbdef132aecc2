// The search driver: forced results, the positions it refuses, the time
// limit, and the thinking and summary lines it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_thinking.h"
#include "hash/history.h"
#include "movegen/generate.h"
#include "movegen/move_stack.h"
#include "platform/platform.h"
#include "rules/game_end.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "state/make_move.h"
#include "support/engine.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::captureOutput;
using testing_support::fullEvalData;
using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

std::string moveText(const move& m) {
  std::string text;
  text += static_cast<char>('a' + m.fromFile);
  text += static_cast<char>('1' + m.fromRank);
  text += static_cast<char>('a' + m.toFile);
  text += static_cast<char>('1' + m.toRank);
  return text;
}

// The budget of the searches of search() below.
int searchMillis = 5000;

// Sets searchMillis for one test and puts the old value back.
class MaxTimeGuard {
 public:
  explicit MaxTimeGuard(int milliseconds) : saved_(searchMillis) { searchMillis = milliseconds; }
  ~MaxTimeGuard() { searchMillis = saved_; }
  MaxTimeGuard(const MaxTimeGuard&) = delete;
  MaxTimeGuard& operator=(const MaxTimeGuard&) = delete;

 private:
  int saved_;
};

// ---------------------------------------------------------------------------
// The printed lines of one search.

struct ThinkingLine {
  int depth, value, time;
  long long nodes;
  int research;  // "(r) " printed
  std::vector<std::string> moves;
};

struct SearchOutput {
  std::vector<ThinkingLine> lines;
  int summaryDepth = -1;
  long long summaryNodes = -1;
};

constexpr const char* kThinkingPattern =
    "^[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ (- |\\(r\\) )[a-h][1-8][a-h][1-8]( [a-h][1-8][a-h][1-8])*$";
constexpr const char* kSummaryPattern = "^[0-9]+ [0-9]+ [0-9]+ $";

int matches(const std::string& text, const char* pattern) {
  return testing::Value(text, testing::MatchesRegex(pattern));
}

// Every line must be a thinking line, and the last one the summary line.
SearchOutput parseSearchOutput(const std::string& out) {
  SearchOutput parsed;
  std::istringstream stream(out);
  std::string text;
  int summaries = 0;
  while (std::getline(stream, text)) {
    EXPECT_EQ(summaries, 0) << "a line after the summary: " << text;
    std::istringstream fields(text);
    if (matches(text, kThinkingPattern)) {
      ThinkingLine line{};
      std::string marker;
      fields >> line.depth >> line.value >> line.time >> line.nodes >> marker;
      line.research = marker == "(r)";
      for (std::string mv; fields >> mv;) line.moves.push_back(mv);
      parsed.lines.push_back(line);
    } else if (matches(text, kSummaryPattern)) {
      int time = 0;
      fields >> parsed.summaryDepth >> time >> parsed.summaryNodes;
      ++summaries;
    } else {
      ADD_FAILURE() << "unexpected output line: [" << text << "]";
    }
  }
  EXPECT_EQ(summaries, 1) << out;
  EXPECT_TRUE(out.empty() || out.back() == '\n');
  // Time and nodes only grow from one line to the next; the summary
  // repeats the last count.
  for (std::size_t i = 1; i < parsed.lines.size(); ++i) {
    EXPECT_GE(parsed.lines[i].time, parsed.lines[i - 1].time);
    EXPECT_GE(parsed.lines[i].nodes, parsed.lines[i - 1].nodes);
    EXPECT_GE(parsed.lines[i].depth, parsed.lines[i - 1].depth);
  }
  if (!parsed.lines.empty()) {
    EXPECT_GE(parsed.summaryNodes, parsed.lines.back().nodes);
  }
  return parsed;
}

struct SearchResult {
  move best;
  int score;
  SearchOutput output;
  std::string text;
};

// Runs buildTree on the position for its side to move, checking that the
// board and the history come back unchanged.
SearchResult search(setup& s, int maxDepth) {
  positionHistory history;
  clearStack(&history);
  addPosition(&history, 0x6a09e667f3bcc908ull, 0);
  const std::string board = boardText(s.board);
  SearchResult result{};
  const searchHooks hooks = consoleThinkingHooks();
  result.text = captureOutput([&] {
    result.best = buildTree(&testEngine().search(), s.board, s.lastMove, maxDepth, s.side, &result.score, &history,
                            &hooks, searchMillis);
  });
  EXPECT_EQ(boardText(s.board), board);
  EXPECT_EQ(history.base, 3);
  EXPECT_EQ(history.top, 3);
  result.output = parseSearchOutput(result.text);
  if (!result.output.lines.empty()) {
    // The move returned is the one the last reported line starts with.
    EXPECT_EQ(result.output.lines.back().moves.front(), moveText(result.best)) << result.text;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Legal-move helpers for checking forced results.

int legalMovesOf(char* board, const move& lastMove, char side, move* moves) {
  int values[256];
  return legalMoves(board, lastMove, side, findKings(board), moves, values);
}

// 1 when `side` has a move that mates.
int hasMateInOne(char* board, const move& lastMove, char side) {
  move moves[256];
  const int n = legalMovesOf(board, lastMove, side, moves);
  for (int i = 0; i < n; ++i) {
    executeMove(board, moves[i]);
    const int mate = isMate(board, moves[i]);
    undoMove(board, moves[i]);
    if (mate == (side == 'W' ? 3 : 2)) return 1;
  }
  return 0;
}

// 1 when after `first` every reply of the other side allows a mate in one.
int forcesMateInTwo(char* board, const move& first, char side) {
  const char other = side == 'W' ? 'B' : 'W';
  executeMove(board, first);
  move replies[256];
  const int n = legalMovesOf(board, first, other, replies);
  int forced = n > 0;
  for (int i = 0; i < n && forced; ++i) {
    executeMove(board, replies[i]);
    forced = hasMateInOne(board, replies[i], side);
    undoMove(board, replies[i]);
  }
  undoMove(board, first);
  return forced;
}

// ---------------------------------------------------------------------------
// Forced results.

// Only Ra8 mates; it is worth 1000000 - 1000 from the first iteration on.
constexpr const char* kMateInOne = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";

TEST(BuildTree, MateInOneFromTheFirstIteration) {
  setup s = setupFromFen(kMateInOne);
  const SearchResult r = search(s, 3);
  EXPECT_EQ(moveText(r.best), "a1a8");
  EXPECT_EQ(r.score, 999000);
  ASSERT_EQ(r.output.lines.size(), 3u) << r.text;
  for (std::size_t i = 0; i < r.output.lines.size(); ++i) {
    const ThinkingLine& line = r.output.lines[i];
    EXPECT_EQ(line.depth, static_cast<int>(i) + 1);
    EXPECT_EQ(line.value, 99900);
    EXPECT_FALSE(line.research);
    EXPECT_EQ(line.moves.front(), "a1a8");
  }
  EXPECT_EQ(r.output.summaryDepth, 4);
  // The line of the last iteration is published for the next search.
  const moveStack& stack = testEngine().search().stack;
  ASSERT_GE(stack.PVline.moveCount, 1);
  EXPECT_EQ(moveText(stack.PVline.moves[0]), "a1a8");
  EXPECT_EQ(stack.PVlinecompact[0], 7);  // a1 (0, 0) to a8 (0, 7)
}

// With no time at all the first iteration still searches every root move.
// Rxh5 wins the queen without giving check (a check would be extended, and
// an extended node past the deadline gives up): rook 5100 + 50, both kings
// on squares worth 0 in the endgame.
TEST(BuildTree, FirstIterationCompletesWithNoTime) {
  const MaxTimeGuard noTime(0);
  setup s = setupFromFen("3k4/8/8/7q/8/8/8/4K2R w - - 0 1");
  const SearchResult r = search(s, 1);
  EXPECT_EQ(moveText(r.best), "h1h5");
  EXPECT_EQ(r.score, 5150);
  ASSERT_EQ(r.output.lines.size(), 1u) << r.text;
  EXPECT_EQ(r.output.lines[0].depth, 1);
  EXPECT_EQ(r.output.lines[0].value, 515);
  EXPECT_EQ(r.output.summaryDepth, 2);
}

TEST(BuildTree, OneIterationWhenTimeIsUpAtOnce) {
  const MaxTimeGuard noTime(0);
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const SearchResult r = search(s, 5);
  ASSERT_EQ(r.output.lines.size(), 1u) << r.text;
  EXPECT_EQ(r.output.lines[0].depth, 1);
  EXPECT_EQ(r.output.summaryDepth, 2);
  EXPECT_NE(r.score, NOVAL);
  EXPECT_EQ(isLegal(r.best, s.board, s.lastMove), 1);
}

// 1. Kb6 (or Kc7) leaves the black king one square, then the rook mates:
// 1000000 - 3000. The depth that first sees the mate jumps far above its
// window and is searched again.
TEST(BuildTree, MateInTwoIsFound) {
  setup s = setupFromFen("k7/8/2K5/8/8/8/8/7R w - - 0 1");
  ASSERT_EQ(hasMateInOne(s.board, s.lastMove, 'W'), 0);
  const SearchResult r = search(s, 3);
  EXPECT_EQ(r.score, 997000);
  EXPECT_EQ(forcesMateInTwo(s.board, r.best, 'W'), 1) << moveText(r.best);
  // The jump (a cut-off value, at least a mate) is reported with "(r) ",
  // more than half a pawn above the previous value, and the same depth is
  // searched again inside the full window.
  int researched = 0;
  for (std::size_t i = 1; i + 1 < r.output.lines.size(); ++i) {
    const ThinkingLine& previous = r.output.lines[i - 1];
    const ThinkingLine& line = r.output.lines[i];
    const ThinkingLine& next = r.output.lines[i + 1];
    if (line.research && line.value > previous.value + 50 && line.value >= 90000 && next.depth == line.depth &&
        !next.research && next.value == 99700) {
      researched = 1;
    }
  }
  EXPECT_TRUE(researched) << r.text;
  ASSERT_FALSE(r.output.lines.empty());
  EXPECT_FALSE(r.output.lines.back().research);
  EXPECT_EQ(r.output.lines.back().value, 99700);
}

// The natural capture of the last black pawn stalemates; the engine, far
// ahead, plays something else.
struct StalemateCase {
  const char* name;
  const char* fen;
  const char* stalemating;
};

void PrintTo(const StalemateCase& c, std::ostream* os) { *os << c.name << " [" << c.fen << "]"; }

// clang-format off
const StalemateCase kStalemateCases[] = {
    {"WhiteQueen", "k7/2K5/8/8/8/4p2Q/8/8 w - - 0 1", "h3e3"},
    {"BlackQueen", "8/8/4P2q/8/8/8/2k5/K7 b - - 0 1", "h6e6"},
};
// clang-format on

class BuildTreeWinning : public testing::TestWithParam<StalemateCase> {};

TEST_P(BuildTreeWinning, DoesNotStalemate) {
  const StalemateCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  // The fixture: the capture does stalemate.
  const move capture = moveFromText(c.stalemating, s);
  executeMove(s.board, capture);
  ASSERT_EQ(isMate(s.board, capture), 1);
  undoMove(s.board, capture);

  const SearchResult r = search(s, 3);
  EXPECT_NE(moveText(r.best), c.stalemating);
  EXPECT_GT(r.score, 5000);
  executeMove(s.board, r.best);
  EXPECT_NE(isMate(s.board, r.best), 1) << moveText(r.best);
  undoMove(s.board, r.best);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildTreeWinning, testing::ValuesIn(kStalemateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Positions without a move to return.

struct NoMoveCase {
  const char* name;
  const char* fen;
};

void PrintTo(const NoMoveCase& c, std::ostream* os) { *os << c.name << " [" << c.fen << "]"; }

// clang-format off
const NoMoveCase kNoMoveCases[] = {
    {"Stalemated", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1"},
    {"Mated", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"},
    {"SideNotToMoveInCheck", "k7/8/1K6/8/8/8/8/R7 w - - 0 1"},
    {"BlackToMoveWithWhiteInCheck", "4k3/8/8/8/8/8/8/r3K3 b - - 0 1"},
};
// clang-format on

class BuildTreeNoMove : public testing::TestWithParam<NoMoveCase> {};

TEST_P(BuildTreeNoMove, ReturnsNoMoveAndLeavesTheBoard) {
  const NoMoveCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const std::string board = boardText(s.board);
  positionHistory history;
  clearStack(&history);
  int score = 0;
  move best{};
  const searchHooks hooks = consoleThinkingHooks();
  captureOutput([&] {
    best = buildTree(&testEngine().search(), s.board, s.lastMove, 4, s.side, &score, &history, &hooks, searchMillis);
  });
  EXPECT_EQ(isNoMove(best), 1) << moveText(best);
  EXPECT_EQ(boardText(s.board), board);
  EXPECT_EQ(history.top, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildTreeNoMove, testing::ValuesIn(kNoMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A deadline long past and a single legal move, f7+, whose extended child
// gives up at once: no root move is ever adopted. The first legal move is
// returned, and no thinking line reports the missing value.
TEST(BuildTree, NoRootMoveAdoptedReturnsTheFirstLegalMove) {
  const MaxTimeGuard longPast(-600000);
  setup s = setupFromFen("6k1/8/5P2/2b5/8/6p1/r7/7K w - - 0 1");
  move moves[256];
  ASSERT_EQ(legalMovesOf(s.board, s.lastMove, 'W', moves), 1);
  const SearchResult r = search(s, 1);
  EXPECT_EQ(moveText(r.best), "f6f7");
  EXPECT_EQ(isLegal(r.best, s.board, s.lastMove), 1);
  EXPECT_EQ(r.score, NOVAL);
  EXPECT_TRUE(r.output.lines.empty()) << r.text;
}

TEST(NoMove, IsNeverALegalMove) {
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(isNoMove(noMove()), 1);
  EXPECT_EQ(isLegal(noMove(), s.board, s.lastMove), 0);
  EXPECT_EQ(isNoMove(moveFromText("e2e4", s)), 0);
  EXPECT_EQ(isNoMove(moveFromText("a1a1", s)), 0);
}

// ---------------------------------------------------------------------------
// Whatever the position, the move returned is legal in it.

struct LegalCase {
  const char* name;
  const char* fen;
};

void PrintTo(const LegalCase& c, std::ostream* os) { *os << c.name << " [" << c.fen << "]"; }

// clang-format off
const LegalCase kLegalCases[] = {
    {"Initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"BlackAfterE4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    {"ManyCaptures", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"EnPassantAvailable", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"},
    {"Promotion", "8/P6k/8/8/8/8/6K1/8 w - - 0 1"},
    {"InCheck", "rnbqk1nr/pppp1ppp/8/4p3/1b1P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 3"},
    {"CastlingBothSides", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"},
    {"SingleLegalMove", "7k/8/8/8/8/8/6q1/7K w - - 0 1"},
};
// clang-format on

class BuildTreeLegal : public testing::TestWithParam<LegalCase> {};

TEST_P(BuildTreeLegal, ReturnsALegalMove) {
  const LegalCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const SearchResult r = search(s, 3);
  ASSERT_EQ(isNoMove(r.best), 0);
  EXPECT_EQ(isLegal(r.best, s.board, s.lastMove), 1) << moveText(r.best);
  EXPECT_FALSE(r.output.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildTreeLegal, testing::ValuesIn(kLegalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The time limit.

TEST(BuildTreeTime, SmallTimeLimitEndsTheSearch) {
  const MaxTimeGuard shortTime(200);
  setup s = setupFromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  const auto start = std::chrono::steady_clock::now();
  const SearchResult r = search(s, INT_MAX);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  EXPECT_EQ(isLegal(r.best, s.board, s.lastMove), 1) << moveText(r.best);
  EXPECT_GE(r.output.lines.size(), 1u);
}

// ---------------------------------------------------------------------------
// Limits and hooks of searchPosition.

// Records every report the search gives and stops it on a chosen poll.
struct Recorder {
  std::vector<iterationReport> reports;
  std::vector<searchLine> lines;
  int summaries = 0;
  int polls = 0;
  int stopAtPoll = -1;               // the poll that answers 1; -1 never
  std::int64_t moveDeadlineTo = -1;  // written into *deadline at the first poll when not -1

  static void iteration(const iterationReport& r, void* self) {
    auto* me = static_cast<Recorder*>(self);
    me->reports.push_back(r);
    me->lines.push_back(*r.line);
  }
  static void done(const searchSummary&, void* self) { ++static_cast<Recorder*>(self)->summaries; }
  static int poll(void* self, std::int64_t* deadline) {
    auto* me = static_cast<Recorder*>(self);
    if (me->polls == 0 && me->moveDeadlineTo != -1) *deadline = me->moveDeadlineTo;
    return ++me->polls == me->stopAtPoll;
  }
  searchHooks hooks() { return {iteration, done, poll, nullptr, this}; }
};

move limitedSearch(setup& s, const searchLimits& limits, Recorder* recorder, int* score) {
  positionHistory history;
  clearStack(&history);
  const searchHooks hooks = recorder->hooks();
  const std::string board = boardText(s.board);
  const move best =
      searchPosition(&testEngine().search(), s.board, s.lastMove, s.side, limits, score, &history, &hooks);
  EXPECT_EQ(boardText(s.board), board);
  EXPECT_EQ(history.top, 2);
  return best;
}

constexpr const char* kItalian = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

TEST(SearchPosition, ReportsEveryIterationInOrderWithTheLineItSearched) {
  setup s = setupFromFen(kItalian);
  Recorder recorder;
  int score = 0;
  const move best = limitedSearch(s, {4, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0}, &recorder, &score);
  ASSERT_FALSE(recorder.reports.empty());
  EXPECT_EQ(recorder.summaries, 1);
  const iterationReport& last = recorder.reports.back();
  EXPECT_EQ(last.depth, 4);
  EXPECT_EQ(last.value, score);
  EXPECT_EQ(moveText(last.best), moveText(best));
  EXPECT_EQ(moveText(recorder.lines.back().moves[0]), moveText(best));
  // The line of the last finished iteration is kept for the front end.
  EXPECT_EQ(moveText(testEngine().search().stack.PVline.moves[0]), moveText(best));
  for (std::size_t i = 0; i < recorder.reports.size(); ++i) {
    const iterationReport& r = recorder.reports[i];
    EXPECT_GE(r.selDepth, r.depth) << "iteration " << i;
    if (r.belowWindow) {
      EXPECT_EQ(r.outsideWindow, 1) << "a fall below the window is outside it";
    }
    if (i > 0) {
      EXPECT_GE(r.nodes, recorder.reports[i - 1].nodes);
    }
  }
}

TEST(SearchPosition, NodeLimitEndsTheSearchSoonAfterTheCount) {
  setup s = setupFromFen(kItalian);
  Recorder recorder;
  int score = 0;
  const move best = limitedSearch(s, {INT_MAX, NO_TIME_LIMIT, 20000, nullptr, 0}, &recorder, &score);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
  EXPECT_GE(testEngine().search().stack.nodes, 20000);
  EXPECT_LT(testEngine().search().stack.nodes, 20000 + 2000) << "the count is checked at every move of an inner node";
  EXPECT_EQ(testEngine().search().interrupt, 1);
}

TEST(SearchPosition, RootMovesLimitWhatTheRootPlays) {
  // Only the quiet a-pawn and h-pawn moves may be played, although Nxe5 and
  // Ng5 are there to be had.
  setup s = setupFromFen(kItalian);
  const int allowed[] = {makeCompactMove(0, 1, 0, 2), makeCompactMove(7, 1, 7, 3)};
  Recorder recorder;
  int score = 0;
  const move best = limitedSearch(s, {4, NO_TIME_LIMIT, NO_NODE_LIMIT, allowed, 2}, &recorder, &score);
  const int played = makeCompactMove(best.fromFile, best.fromRank, best.toFile, best.toRank);
  EXPECT_TRUE(played == allowed[0] || played == allowed[1]) << moveText(best);
  for (const searchLine& line : recorder.lines) {
    const move& first = line.moves[0];
    const int compact = makeCompactMove(first.fromFile, first.fromRank, first.toFile, first.toRank);
    EXPECT_TRUE(compact == allowed[0] || compact == allowed[1]) << moveText(first);
  }
  // None of them legal: there is nothing to play.
  const int illegal[] = {makeCompactMove(0, 1, 0, 5)};
  EXPECT_EQ(isNoMove(limitedSearch(s, {4, NO_TIME_LIMIT, NO_NODE_LIMIT, illegal, 1}, &recorder, &score)), 1);
}

TEST(SearchPosition, StopPollEndsAnUnlimitedSearch) {
  setup s = setupFromFen(kItalian);
  Recorder recorder;
  recorder.stopAtPoll = 50;
  int score = 0;
  const move best = limitedSearch(s, {INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0}, &recorder, &score);
  EXPECT_EQ(recorder.polls, 50);
  EXPECT_EQ(testEngine().search().interrupt, 1);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
}

TEST(SearchPosition, PollCanBringTheDeadlineForward) {
  // An unlimited search whose deadline the front end moves to now, as a
  // ponder search that becomes the engine's own with no time left.
  setup s = setupFromFen(kItalian);
  Recorder recorder;
  recorder.moveDeadlineTo = getTime();
  int score = 0;
  const auto start = std::chrono::steady_clock::now();
  const move best = limitedSearch(s, {INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0}, &recorder, &score);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(testEngine().search().interrupt, 0);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
  ASSERT_FALSE(recorder.reports.empty());
  EXPECT_LE(recorder.reports.back().depth, 2) << "the iteration that first polled ran out of time";
}

// The soft limit of a clock: no iteration starts after it. It is kept as a
// distance from the deadline, so that it moves with the deadline.

TEST(SearchPosition, NoIterationStartsAfterTheSoftLimit) {
  // A minute to think, but the soft limit is the start: the first iteration
  // alone runs, and the search ends by itself.
  setup s = setupFromFen(kItalian);
  Recorder recorder;
  int score = 0;
  searchLimits limits{INT_MAX, 60000, NO_NODE_LIMIT, nullptr, 0};
  limits.softMargin = 60000;
  const auto start = std::chrono::steady_clock::now();
  const move best = limitedSearch(s, limits, &recorder, &score);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(testEngine().search().interrupt, 0);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_EQ(recorder.reports[0].depth, 1);
  EXPECT_EQ(score, recorder.reports[0].value) << "the last iteration was whole";
}

TEST(SearchPosition, SoftLimitWaitsForTheDeadline) {
  // Without a deadline (a ponder search before "ponderhit") the soft limit
  // ends nothing: the depth limit does.
  setup s = setupFromFen(kItalian);
  Recorder recorder;
  int score = 0;
  searchLimits limits{4, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  limits.softMargin = 1000;
  limitedSearch(s, limits, &recorder, &score);
  ASSERT_FALSE(recorder.reports.empty());
  EXPECT_EQ(recorder.reports.back().depth, 4);
}

TEST(SearchPosition, SoftLimitMovesWithTheDeadline) {
  // The first poll (in the second iteration) sets the deadline a minute and
  // a half ahead, as "ponderhit" starts the clock: the soft limit, a minute
  // and a half before it, is then already past, so the search ends after
  // that iteration instead of going on to the depth limit.
  setup s = setupFromFen(kItalian);
  Recorder recorder;
  recorder.moveDeadlineTo = getTime() + 90000;
  int score = 0;
  searchLimits limits{12, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  limits.softMargin = 90000;
  limitedSearch(s, limits, &recorder, &score);
  ASSERT_FALSE(recorder.reports.empty());
  EXPECT_EQ(testEngine().search().interrupt, 0);
  EXPECT_LE(recorder.reports.back().depth, 3) << "the second iteration, once more if outside its window";
}

// A mate proven by a whole iteration ends a search that asked for it, for
// the mating side and for the side being mated; the move kept is the one
// the mating line starts with.
struct ProvenMateCase {
  const char* name;
  const char* fen;
  int mating;  // 1 when the side to move mates, -1 when it is mated
};

void PrintTo(const ProvenMateCase& c, std::ostream* os) { *os << c.name; }

const ProvenMateCase kProvenMates[] = {
    {"MateInOne", kMateInOne, 1},
    {"BlackMatesInThree", "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", 1},
    {"BlackIsMatedInOne", "r5Qk/6pp/7N/8/8/8/6PP/6K1 b - - 1 1", -1},
    {"RookMatesInThree", "2k5/8/8/3K4/8/8/8/6R1 w - - 0 1", 1},
};

class ProvenMate : public testing::TestWithParam<ProvenMateCase> {};

TEST_P(ProvenMate, EndsTheSearchThatAskedForIt) {
  const ProvenMateCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  Recorder recorder;
  int score = 0;
  searchLimits limits{12, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  limits.endOnProvenMate = 1;
  const move best = limitedSearch(s, limits, &recorder, &score);
  ASSERT_FALSE(recorder.reports.empty());
  const iterationReport& last = recorder.reports.back();
  EXPECT_LT(last.depth, 12);
  EXPECT_EQ(last.outsideWindow, 0);
  if (c.mating > 0) EXPECT_GE(last.value, HASHMATEVAL);
  else EXPECT_LE(last.value, -HASHMATEVAL);
  EXPECT_EQ(score, last.value);
  ASSERT_GE(recorder.lines.back().moveCount, 1);
  EXPECT_EQ(moveText(recorder.lines.back().moves[0]), moveText(best));
  // Without the flag the next iteration is searched.
  Recorder goesOn;
  limits.maxDepth = last.depth + 1;
  limits.endOnProvenMate = 0;
  limitedSearch(s, limits, &goesOn, &score);
  EXPECT_EQ(goesOn.reports.back().depth, last.depth + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProvenMate, testing::ValuesIn(kProvenMates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
