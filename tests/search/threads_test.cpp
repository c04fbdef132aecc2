// Searches on several threads at once: each search object keeps its own
// state, so two searches running side by side give exactly what they give
// one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hash/history.h"
#include "hash/transposition.h"
#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "rules/legality.h"
#include "search/busy_marks.h"
#include "search/driver.h"
#include "search/threads.h"
#include "state/make_move.h"
#include "state/material.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::setup;
using testing_support::setupFromFen;

struct searchRun {
  std::string best;
  int score;
  std::int64_t nodes;
  std::string line;  // the line the object carries to its next search
};

std::string text(const move& m) {
  return {static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank), static_cast<char>('a' + m.toFile),
          static_cast<char>('1' + m.toRank)};
}

// A search of its own: a fresh table, a fresh object with a fixed stream,
// two searches of the position to a fixed depth (the second one orders by
// the line the first one left).
searchRun searchAlone(const char* fen, int depth, unsigned seed) {
  transpositionTable table;
  if (!resizeTransposition(&table, 4)) return {};
  const auto state = makeSearchState(&table, randomSource(seed));
  setup s = setupFromFen(fen);
  searchRun run{};
  for (int pass = 0; pass < 2; ++pass) {
    positionHistory history;
    clearStack(&history);
    const move best =
        buildTree(state.get(), s.board, s.lastMove, depth, s.side, &run.score, &history, nullptr, NO_TIME_LIMIT);
    run.best = text(best);
    run.nodes += state->stack.nodes;
  }
  for (int i = 0; i < state->stack.PVline.moveCount; ++i) run.line += text(state->stack.PVline.moves[i]) + " ";
  return run;
}

void expectSame(const searchRun& together, const searchRun& alone, const char* which) {
  EXPECT_EQ(together.best, alone.best) << which;
  EXPECT_EQ(together.score, alone.score) << which;
  EXPECT_EQ(together.nodes, alone.nodes) << which;
  EXPECT_EQ(together.line, alone.line) << which;
}

TEST(ThreadsTwoSearchObjects, RunTogetherExactlyAsOneAfterTheOther) {
  // A middlegame with captures for either side, and an endgame with many
  // equal moves, so that the random choice between equal root moves is drawn on.
  const char* first = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const char* second = "8/8/4k3/8/8/4K3/4P3/8 w - - 0 1";
  const searchRun firstAlone = searchAlone(first, 6, 7);
  const searchRun secondAlone = searchAlone(second, 9, 11);
  ASSERT_GT(firstAlone.nodes, 0);
  ASSERT_GT(secondAlone.nodes, 0);

  searchRun firstTogether, secondTogether;
  std::thread helper([&] { secondTogether = searchAlone(second, 9, 11); });
  firstTogether = searchAlone(first, 6, 7);
  helper.join();

  expectSame(firstTogether, firstAlone, "first position");
  expectSame(secondTogether, secondAlone, "second position");
}

// A search with helpers beside it: what it plays and reports, and its
// helpers all stopped when it returns.
struct TeamCounts {
  std::vector<std::int64_t> reportedNodes;
  std::vector<int> reportedDepths;
  std::int64_t summaryNodes = -1;
  int polls = 0, stopAtPoll = -1;
  int lastValue = NOVAL;
  static void iteration(const iterationReport& r, void* self) {
    static_cast<TeamCounts*>(self)->reportedNodes.push_back(r.nodes);
    static_cast<TeamCounts*>(self)->reportedDepths.push_back(r.depth);
    static_cast<TeamCounts*>(self)->lastValue = r.value;
  }
  static void done(const searchSummary& summary, void* self) {
    static_cast<TeamCounts*>(self)->summaryNodes = summary.nodes;
  }
  static int poll(void* self, std::int64_t*) {
    auto* me = static_cast<TeamCounts*>(self);
    return ++me->polls == me->stopAtPoll;
  }
};

// A search object with GetParam() - 1 helpers over a table of its own, and
// the search of a middlegame within `limits`.
class ThreadsTeam : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(resizeTransposition(&table_, 4), 1);
    team_.resize(GetParam() - 1);
    state_->team = &team_;
  }

  move search(const searchLimits& limits) {
    const searchHooks hooks{TeamCounts::iteration, TeamCounts::done, TeamCounts::poll, nullptr, &counts_};
    positionHistory history;
    clearStack(&history);
    int score = 0;
    return searchPosition(state_.get(), s_.board, s_.lastMove, s_.side, limits, &score, &history, &hooks);
  }

  // The helpers' count, checked to stand still: every helper has stopped.
  std::int64_t stoppedHelperNodes() {
    const std::int64_t helpers = team_.nodes();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(team_.nodes(), helpers);
    return helpers;
  }

  transpositionTable table_;
  searchTeam team_{&table_};
  std::unique_ptr<searchState> state_ = makeSearchState(&table_, randomSource(3));
  setup s_ = setupFromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  TeamCounts counts_;
};

TEST_P(ThreadsTeam, SearchesToADepthAndCountsEveryThreadsNodes) {
  const move best = search({6, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0});
  EXPECT_EQ(isLegal(best, s_.board, s_.lastMove), 1);
  // A helper that finished an iteration first may have let the search skip one.
  ASSERT_FALSE(counts_.reportedDepths.empty());
  EXPECT_EQ(counts_.reportedDepths.back(), 6);
  EXPECT_TRUE(std::is_sorted(counts_.reportedDepths.begin(), counts_.reportedDepths.end()));
  // The summary holds the helpers' nodes on top of the search's own.
  const std::int64_t helpers = stoppedHelperNodes();
  EXPECT_EQ(counts_.summaryNodes, state_->stack.nodes + helpers);
  if (GetParam() == 1) EXPECT_EQ(helpers, 0);
  else EXPECT_GT(helpers, 0);
  EXPECT_GE(counts_.reportedNodes.back(), state_->stack.nodes);
}

TEST_P(ThreadsTeam, AStopEndsEveryThread) {
  counts_.stopAtPoll = 200;
  const auto start = std::chrono::steady_clock::now();
  const move best = search({INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(isLegal(best, s_.board, s_.lastMove), 1);
  EXPECT_EQ(counts_.polls, 200);
  stoppedHelperNodes();
}

// Splitting the tree changes the order in which the threads search, never
// what a mate is worth: each finds the mate one thread finds.
TEST_P(ThreadsTeam, FindsTheMateOneThreadFinds) {
  s_ = setupFromFen("r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1");
  const move best = search({6, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0});
  EXPECT_EQ(text(best), "d5f6");
  ASSERT_FALSE(counts_.reportedDepths.empty());
  EXPECT_EQ(counts_.reportedDepths.back(), 6);
  EXPECT_EQ(counts_.lastValue, MATEVAL - 3000);
}

// Searches one after the other on the same team: its threads are started
// once and wait between searches; a resize to the same count keeps them.
TEST_P(ThreadsTeam, KeepsItsThreadsFromSearchToSearch) {
  std::vector<std::thread::id> started;
  for (int i = 0; i < team_.size(); ++i) started.push_back(team_.threadOf(i));
  for (int pass = 0; pass < 3; ++pass) {
    const move best = search({4, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0});
    EXPECT_EQ(isLegal(best, s_.board, s_.lastMove), 1);
    team_.resize(GetParam() - 1);
    for (int i = 0; i < team_.size(); ++i) EXPECT_EQ(team_.threadOf(i), started[i]) << "helper " << i;
  }
  for (const std::thread::id& id : started) EXPECT_NE(id, std::thread::id{});
}

// A team's search stamps the table so that its slots keep the deeper of two
// positions; once it ends, the table takes results as one thread does, and
// a search alone after it counts the nodes of a search that never had help.
TEST_P(ThreadsTeam, LeavesTheTableToOneThreadAfterwards) {
  search({5, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0});
  EXPECT_EQ(table_.teamStamp, 0u);
  team_.resize(0);
  clearTransposition(&table_);
  // Searched afresh (an object's last line orders its next search), on the
  // table the team left and on one no team ever used.
  auto searchAlone = [&](transpositionTable* table) {
    const auto alone = makeSearchState(table, randomSource(3));
    positionHistory history;
    clearStack(&history);
    int score = 0;
    searchPosition(alone.get(), s_.board, s_.lastMove, s_.side, {5, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0}, &score,
                   &history, nullptr);
    return alone->stack.nodes;
  };
  const std::int64_t afterTeam = searchAlone(&table_);
  transpositionTable untouched;
  ASSERT_EQ(resizeTransposition(&untouched, 4), 1);
  const std::int64_t never = searchAlone(&untouched);
  EXPECT_EQ(afterTeam, never);
}

// Below full strength the search runs alone whatever the team: a level
// plays, and counts its nodes, as at one thread.
TEST_P(ThreadsTeam, ALevelSearchesAsAtOneThread) {
  searchLimits limits{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  limits.level = 8;
  const move best = search(limits);
  EXPECT_EQ(stoppedHelperNodes(), 0);
  transpositionTable table;
  ASSERT_EQ(resizeTransposition(&table, 4), 1);
  const auto alone = makeSearchState(&table, randomSource(3));
  positionHistory history;
  clearStack(&history);
  int score = 0;
  const move single = searchPosition(alone.get(), s_.board, s_.lastMove, s_.side, limits, &score, &history, nullptr);
  EXPECT_EQ(text(best), text(single));
  EXPECT_EQ(state_->stack.nodes, alone->stack.nodes);
}

INSTANTIATE_TEST_SUITE_P(Threads, ThreadsTeam, testing::Values(1, 2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Threads"; });

// The rule between the searches of a team: an iteration some other search
// finished deeper replaces the one under way, move, value and line, and the
// search goes on one ply deeper; a shallower one replaces nothing.
TEST(ThreadsTeamIterations, ASearchTakesADeeperFinishedIterationAsItsOwn) {
  transpositionTable table;
  ASSERT_EQ(resizeTransposition(&table, 1), 1);
  setup s = setupFromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  finishedIteration told;
  told.depth = 4;
  told.selDepth = 9;
  told.value = 4321;
  told.best = s.lastMove;
  told.best.fromFile = 0, told.best.fromRank = 1, told.best.toFile = 0, told.best.toRank = 2;  // a2a3
  told.best.piece = 'P', told.best.captured = ' ', told.best.promotion = ' ';
  told.lines.order.moveCount = 1;
  told.lines.order.moves[0] = told.best;
  told.lines.value.moveCount = 1;
  told.lines.value.moves[0] = makeCompactMove(0, 1, 0, 2);
  teamIterations shared;
  shared.publish(told);
  finishedIteration shallower = told;
  shallower.depth = 3;
  shallower.value = -1;
  shared.publish(shallower);

  struct reports {
    std::vector<iterationReport> seen;
    std::vector<std::string> lines;
    static void iteration(const iterationReport& r, void* self) {
      auto* me = static_cast<reports*>(self);
      me->seen.push_back(r);
      me->lines.push_back(r.line->moveCount > 0 ? text(r.line->moves[0]) : "");
    }
  } got;
  const searchHooks hooks{reports::iteration, nullptr, nullptr, nullptr, &got};
  const auto state = makeSearchState(&table, randomSource(5));
  state->iterations = &shared;
  positionHistory history;
  clearStack(&history);
  int score = 0;
  const move best = searchPosition(state.get(), s.board, s.lastMove, s.side,
                                   {5, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0}, &score, &history, &hooks);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
  std::vector<int> depths;
  for (const iterationReport& r : got.seen) depths.push_back(r.depth);
  ASSERT_GE(depths.size(), 2u);
  EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
  EXPECT_EQ(depths.back(), 5);
  const auto four = std::find(depths.begin(), depths.end(), 4);
  ASSERT_NE(four, depths.end());
  const iterationReport& adopted = got.seen[four - depths.begin()];
  EXPECT_EQ(adopted.value, 4321);
  EXPECT_EQ(adopted.selDepth, 9);
  EXPECT_EQ(text(adopted.best), "a2a3");
  EXPECT_EQ(got.lines[four - depths.begin()], "a2a3");
  // The search's own depth 5 is published for the others.
  finishedIteration deepest;
  ASSERT_TRUE(shared.deepest(&deepest));
  EXPECT_EQ(deepest.depth, 5);
  EXPECT_EQ(text(deepest.best), text(best));
}

// The marks by which a team's threads spread: a mark answers for its own
// position only, a thread's leave clears only its own mark, and a position
// that shares the slot takes the mark over.
TEST(ThreadsBusyMarks, AMarkAnswersForItsPositionUntilItsThreadLeaves) {
  auto marks = std::make_unique<busyMarks>();
  const std::uint64_t key = 0x123456789abcdef0ULL;
  const std::uint64_t sameSlot = key ^ (std::uint64_t{0x5} << 40);  // slot bits (20 on) alike up to 35
  const std::uint64_t otherSlot = key ^ (std::uint64_t{1} << 21);
  EXPECT_FALSE(marks->busy(key));
  marks->enter(key);
  EXPECT_TRUE(marks->busy(key));
  EXPECT_FALSE(marks->busy(sameSlot));
  EXPECT_FALSE(marks->busy(otherSlot));
  marks->enter(sameSlot);  // takes the slot over
  EXPECT_TRUE(marks->busy(sameSlot));
  EXPECT_FALSE(marks->busy(key));
  marks->leave(key);  // not its mark any more: it stays
  EXPECT_TRUE(marks->busy(sameSlot));
  marks->leave(sameSlot);
  EXPECT_FALSE(marks->busy(sameSlot));
  marks->enter(otherSlot);
  marks->clear();
  EXPECT_FALSE(marks->busy(otherSlot));
}

// A node that finds a move's position busy searches it after the others:
// the order changes, so do the nodes, and the value and the move do not.
// One thread, with every other position two plies from the root marked
// busy as if other threads were on them. (The root's own moves would not
// do: the moves after a best first one are all searched with the same
// window, in whatever order.)
TEST(ThreadsBusyMarks, MovesPutOffChangeTheOrderNotTheResult) {
  const char* fen = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
  struct outcome {
    std::string best;
    int score;
    std::int64_t nodes;
  };
  auto searchWith = [&](busyMarks* marks) {
    transpositionTable table;
    EXPECT_EQ(resizeTransposition(&table, 4), 1);
    const auto state = makeSearchState(&table, randomSource(9));
    state->marks = marks;
    setup s = setupFromFen(fen);
    positionHistory history;
    clearStack(&history);
    outcome got{};
    got.best =
        text(buildTree(state.get(), s.board, s.lastMove, 5, s.side, &got.score, &history, nullptr, NO_TIME_LIMIT));
    got.nodes = state->stack.nodes;
    return got;
  };
  const outcome alone = searchWith(nullptr);

  auto marks = std::make_unique<busyMarks>();
  setup s = setupFromFen(fen);
  std::vector<move> moves(256), replies(256);
  std::vector<int> values(256);
  evalData data = buildEvalDataWithKings(s.board);
  const int n = legalMoves(s.board, s.lastMove, s.side, kingsOf(&data), moves.data(), values.data());
  ASSERT_GT(n, 10);
  const std::uint64_t root = generateHashKey(s.board, s.lastMove, s.side);
  int marked = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t child = modifyHashKey(root, moves[i]);
    executeMove(s.board, moves[i]);
    evalData after = buildEvalDataWithKings(s.board);
    const int r =
        legalMoves(s.board, moves[i], s.side == 'W' ? 'B' : 'W', kingsOf(&after), replies.data(), values.data());
    for (int j = 1; j < r; j += 2, ++marked) marks->enter(modifyHashKey(child, replies[j]));
    undoMove(s.board, moves[i]);
  }
  ASSERT_GT(marked, 100);
  const outcome putOff = searchWith(marks.get());

  EXPECT_EQ(putOff.best, alone.best);
  EXPECT_EQ(putOff.score, alone.score);
  EXPECT_NE(putOff.nodes, alone.nodes);
}

// Threads can be changed between searches as often as a client likes;
// the address sanitizer build finds any helper left behind.
TEST(ThreadsTeamSize, ChangesAThousandTimesBetweenSearches) {
  transpositionTable table;
  ASSERT_EQ(resizeTransposition(&table, 1), 1);
  searchTeam team(&table);
  const int sizes[] = {3, 0, 1, 7, 2, 0};
  for (int i = 0; i < 1000; ++i) {
    team.resize(sizes[i % 6]);
    ASSERT_EQ(team.size(), sizes[i % 6]);
  }
  const auto state = makeSearchState(&table, randomSource(5));
  state->team = &team;
  setup s = setupFromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  positionHistory history;
  clearStack(&history);
  int score = 0;
  const move best = buildTree(state.get(), s.board, s.lastMove, 4, s.side, &score, &history, nullptr, NO_TIME_LIMIT);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
}

}  // namespace
}  // namespace engine
