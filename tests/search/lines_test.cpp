// Several root lines a search: each depth reports its lines best first,
// each starting with a different legal move, and the best one is played.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hash/history.h"
#include "hash/transposition.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "search/levels.h"
#include "search/time_manager.h"
#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::setup;
using testing_support::setupFromFen;

std::string text(const move& m) {
  return {static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank), static_cast<char>('a' + m.toFile),
          static_cast<char>('1' + m.toRank)};
}

struct seenLine {
  iterationReport report;
  searchLine line;
};

struct Lines {
  std::vector<seenLine> seen;
  static void iteration(const iterationReport& r, void* self) {
    static_cast<Lines*>(self)->seen.push_back({r, *r.line});
  }
};

// A search of `fen` on a table and search object of its own.
struct searchRun {
  move best;
  int score;
  std::vector<seenLine> seen;
};

searchRun runSearch(const char* fen, searchLimits limits, unsigned seed) {
  transpositionTable table;
  EXPECT_EQ(resizeTransposition(&table, 4), 1);
  const auto state = makeSearchState(&table, randomSource(seed));
  setup s = setupFromFen(fen);
  Lines lines;
  const searchHooks hooks{Lines::iteration, nullptr, nullptr, nullptr, &lines};
  positionHistory history;
  clearStack(&history);
  searchRun run{};
  run.best = searchPosition(state.get(), s.board, s.lastMove, s.side, limits, &run.score, &history, &hooks);
  run.seen = lines.seen;
  return run;
}

struct LinesCase {
  const char* name;
  const char* fen;
  int wanted;  // MultiPV
  int depth;
  int expected;           // lines per depth: fewer when there are fewer legal moves
  const char* firstMove;  // the best line's move at the last depth, or null for any
  int continued;          // 1: from depth 2 on, every line shows a reply to its move
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

const LinesCase kLinesCases[] = {
    {"italian, three lines", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 3, 5, 3, nullptr,
     1},
    {"mate in one comes first", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 4, 3, 4, "a1a8", 0},
    {"three legal moves for five lines", "7k/p7/8/8/8/8/8/K5R1 b - - 0 1", 5, 4, 3, nullptr, 0},
    {"a bare king with two moves", "8/8/8/8/8/2k5/8/K7 w - - 0 1", 8, 4, 2, nullptr, 0},
};

class SeveralLines : public testing::TestWithParam<LinesCase> {};

TEST_P(SeveralLines, EachDepthShowsItsLinesBestFirstAndPlaysTheFirst) {
  const LinesCase& c = GetParam();
  searchLimits limits{c.depth, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  limits.lineCount = c.wanted;
  const searchRun run = runSearch(c.fen, limits, 5);
  setup s = setupFromFen(c.fen);
  ASSERT_EQ(isLegal(run.best, s.board, s.lastMove), 1);

  // The reports inside the window come in groups, one per depth, ranked 1..n.
  std::vector<std::vector<seenLine>> groups;
  for (const seenLine& l : run.seen) {
    if (l.report.outsideWindow) continue;
    if (l.report.lineRank == 1) groups.emplace_back();
    ASSERT_FALSE(groups.empty()) << "a line ranked " << l.report.lineRank << " opens a depth";
    groups.back().push_back(l);
  }
  ASSERT_FALSE(groups.empty());
  for (const auto& group : groups) {
    const int depth = group.front().report.depth;
    SCOPED_TRACE("depth " + std::to_string(depth));
    ASSERT_EQ(static_cast<int>(group.size()), c.expected);
    std::set<std::string> firstMoves;
    for (int i = 0; i < static_cast<int>(group.size()); ++i) {
      const seenLine& l = group[i];
      EXPECT_EQ(l.report.depth, depth);
      EXPECT_EQ(l.report.lineRank, i + 1);
      EXPECT_EQ(l.report.lineCount, c.expected);
      ASSERT_GE(l.line.moveCount, 1);
      EXPECT_EQ(text(l.line.moves[0]), text(l.report.best));
      EXPECT_EQ(isLegal(l.report.best, s.board, s.lastMove), 1) << text(l.report.best);
      // The whole line is a game that can be played from the position.
      char board[64];
      std::memcpy(board, s.board, sizeof board);
      move previous = s.lastMove;
      for (int m = 0; m < l.line.moveCount; ++m) {
        ASSERT_EQ(isLegal(l.line.moves[m], board, previous), 1) << "move " << m + 1 << " of line " << i + 1;
        executeMove(board, l.line.moves[m]);
        previous = l.line.moves[m];
      }
      // The positions after a further line's move were searched for the
      // lines before it; the table carries the line on from there.
      if (c.continued && depth >= 2) {
        EXPECT_GE(l.line.moveCount, 2) << "line " << i + 1;
      }
      firstMoves.insert(text(l.report.best));
      if (i > 0) {
        EXPECT_LE(l.report.value, group[i - 1].report.value);
      }
    }
    EXPECT_EQ(firstMoves.size(), group.size()) << "every line starts with a move of its own";
  }
  const seenLine& top = groups.back().front();
  EXPECT_EQ(top.report.depth, groups.back().front().report.depth);
  EXPECT_EQ(text(run.best), text(top.report.best));
  EXPECT_EQ(run.score, top.report.value);
  if (c.firstMove) {
    EXPECT_EQ(text(run.best), c.firstMove);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, SeveralLines, testing::ValuesIn(kLinesCases));

// ---------------------------------------------------------------------------
// Strength levels.

// The limits of a level under the time manager's plan for a fresh clock of
// `base` ms plus `increment` ms a move, among `choices` root moves.
searchLimits levelUnderClock(int level, std::int64_t base, std::int64_t increment, int choices) {
  clockInputs clock;
  clock.timeLeft = base;
  clock.increment = increment;
  searchLimits limits{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  applyTimePlan(planTime(clock), &limits);
  limits.level = level;
  return limitsAtLevel(limits, level, choices);
}

TEST(LevelLimits, ALevelsBudgetGrowsWithTheClockAndTheLevel) {
  // Fresh clocks from bullet to a slow game.
  const std::int64_t clocks[][2] = {{1000, 0}, {10000, 100}, {60000, 600}, {300000, 3000}, {5400000, 30000}};
  for (int level = 0; level < FULL_STRENGTH; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::int64_t lastThink = 0, lastNodes = 0;
    for (const auto& c : clocks) {
      SCOPED_TRACE("clock " + std::to_string(c[0]) + "+" + std::to_string(c[1]));
      const searchLimits at = levelUnderClock(level, c[0], c[1], 30);
      // It thinks its think time, within the plan, on nodes that grow with it.
      EXPECT_GT(at.answerNotBefore, lastThink);
      const searchLimits full = levelUnderClock(FULL_STRENGTH, c[0], c[1], 30);
      EXPECT_EQ(at.timeBudget, full.timeBudget);
      EXPECT_EQ(at.softMargin, full.softMargin);
      EXPECT_LE(at.answerNotBefore, full.timeBudget);
      EXPECT_GT(at.levelNodes, lastNodes);
      EXPECT_EQ(at.levelNodes, levelLineCost(levelNodes(level, at.answerNotBefore), at.lineCount));
      EXPECT_LE(at.maxDepth, levelDepth(level));
      EXPECT_GE(at.lineCount, levelLines(level));
      lastThink = at.answerNotBefore;
      lastNodes = at.levelNodes;
      // A level up searches more nodes a line in the same time, a busier
      // position gets more time, and a forced move none.
      if (level > 0) {
        const searchLimits below = levelUnderClock(level - 1, c[0], c[1], 30);
        EXPECT_GT(levelNodes(level, at.answerNotBefore), levelNodes(level - 1, below.answerNotBefore));
        EXPECT_EQ(below.answerNotBefore, at.answerNotBefore);
      }
      EXPECT_GT(levelUnderClock(level, c[0], c[1], 45).answerNotBefore, at.answerNotBefore);
      EXPECT_LT(levelUnderClock(level, c[0], c[1], 15).answerNotBefore, at.answerNotBefore);
      EXPECT_EQ(levelUnderClock(level, c[0], c[1], 1).answerNotBefore, 0);
    }
    // Six times the clock: more nodes, yet fewer than three times as many.
    const std::int64_t fast = levelUnderClock(level, 10000, 100, 30).levelNodes;
    const std::int64_t slow = levelUnderClock(level, 60000, 600, 30).levelNodes;
    EXPECT_GT(slow, fast * 3 / 2);
    EXPECT_LT(slow, 3 * fast);
    if (level > 0) {
      EXPECT_GE(levelDepth(level), levelDepth(level - 1));
      EXPECT_LE(levelHandicap(level), levelHandicap(level - 1));
      EXPECT_LE(levelOverlookPercent(level), levelOverlookPercent(level - 1));
    }
  }
  EXPECT_EQ(levelHandicap(FULL_STRENGTH - 1), 0);
  EXPECT_EQ(levelLines(FULL_STRENGTH - 1), 1);
  EXPECT_EQ(levelOverlookPercent(9), 0);
  EXPECT_GT(levelOverlookPercent(0), 20);

  // Without a clock a level searches its reference budget and answers when
  // done; a fixed move time is thought whole; a depth already smaller stays.
  searchLimits untimed{2, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  const searchLimits analysed = limitsAtLevel(untimed, 5, 30);
  EXPECT_EQ(analysed.timeBudget, NO_TIME_LIMIT);
  EXPECT_EQ(analysed.answerNotBefore, 0);
  EXPECT_EQ(analysed.levelNodes, levelLineCost(levelNodes(5, LEVEL_REFERENCE_TIME), levelLines(5)));
  EXPECT_EQ(analysed.maxDepth, 2);
  searchLimits moveTime{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  clockInputs fixed;
  fixed.moveTime = 700;
  applyTimePlan(planTime(fixed), &moveTime);
  EXPECT_EQ(limitsAtLevel(moveTime, 5, 30).answerNotBefore, 700);
  // Asked for more lines than the level's, the level keeps them.
  searchLimits many = untimed;
  many.lineCount = 9;
  EXPECT_EQ(limitsAtLevel(many, 0, 30).lineCount, 9);
}

TEST(LevelLimits, FullStrengthChangesNothing) {
  for (int choices : {1, 30}) {
    searchLimits clock = levelUnderClock(FULL_STRENGTH, 60000, 600, choices);
    clock.lineCount = 3;
    clock.nodeLimit = 12345;
    const searchLimits same = limitsAtLevel(clock, FULL_STRENGTH, choices);
    EXPECT_EQ(same.maxDepth, clock.maxDepth);
    EXPECT_EQ(same.timeBudget, clock.timeBudget);
    EXPECT_EQ(same.softMargin, clock.softMargin);
    EXPECT_EQ(same.nodeLimit, clock.nodeLimit);
    EXPECT_EQ(same.lineCount, 3);
    EXPECT_EQ(same.levelNodes, NO_NODE_LIMIT);
    EXPECT_EQ(same.answerNotBefore, 0);
  }
}

// A level's search under a clock of minutes, with a hook that stops it at
// the poll given (0: never).
struct StopAt {
  int polls = 0, stopAt = 0;
  static int poll(void* self, std::int64_t*) {
    auto* me = static_cast<StopAt*>(self);
    return ++me->polls == me->stopAt;
  }
};
std::int64_t millisToAnswer(const char* fen, int level, int stopAt) {
  transpositionTable table;
  EXPECT_EQ(resizeTransposition(&table, 4), 1);
  const auto state = makeSearchState(&table, randomSource(1));
  setup s = setupFromFen(fen);
  StopAt stop{0, stopAt};
  const searchHooks hooks{nullptr, nullptr, StopAt::poll, nullptr, &stop};
  positionHistory history;
  clearStack(&history);
  clockInputs clock;
  clock.timeLeft = 120000;
  searchLimits limits{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  applyTimePlan(planTime(clock), &limits);
  limits.level = level;
  int score = 0;
  const auto start = std::chrono::steady_clock::now();
  const move best = searchPosition(state.get(), s.board, s.lastMove, s.side, limits, &score, &history, &hooks);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(Levels, NeverAnswerAtOnceWithMinutesLeftUnlessTheMoveIsForcedOrStopped) {
  // Two minutes for the game: the weakest level's search takes a few
  // milliseconds, its think time more than a second.
  const char* opening = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const std::int64_t thought = millisToAnswer(opening, 0, 0);
  EXPECT_GE(thought, 1000);
  EXPECT_LT(thought, 60000);
  // One legal move (the king's), and a stop while it waits.
  EXPECT_LT(millisToAnswer("7k/8/8/8/8/8/1r6/K7 w - - 0 1", 0, 0), thought / 2);
  EXPECT_LT(millisToAnswer(opening, 0, 5), thought / 2);
}

// Positions with one move that wins material outright or mates.
struct FreePiece {
  const char* fen;
  const char* winningMove;
};
const FreePiece kFreePieces[] = {
    {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5"},     // a pawn takes the queen
    {"4k3/8/8/8/8/2n5/8/2R1K3 w - - 0 1", "c1c3"},     // a rook takes a loose knight
    {"4k3/8/8/8/8/8/1r6/2B1K3 w - - 0 1", "c1b2"},     // a bishop takes a loose rook
    {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8"},  // mate on the back rank
};

// Each level searches every position with each seed; returns how often the
// winning move was not played, and checks that the last line shown starts
// with the move played.
int missesAtLevel(int level, unsigned seeds) {
  int misses = 0;
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    for (const FreePiece& p : kFreePieces) {
      SCOPED_TRACE(std::string(p.fen) + ", level " + std::to_string(level) + ", seed " + std::to_string(seed));
      // Full strength takes long over the bishop's ending beyond six plies.
      searchLimits limits{6, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
      limits.level = level;
      const searchRun run = runSearch(p.fen, limits, seed);
      setup s = setupFromFen(p.fen);
      EXPECT_EQ(isLegal(run.best, s.board, s.lastMove), 1);
      if (run.seen.empty()) {
        ADD_FAILURE() << "nothing shown";
        continue;
      }
      const seenLine& last = run.seen.back();
      EXPECT_EQ(text(last.report.best), text(run.best));
      EXPECT_GE(last.line.moveCount, 1);
      EXPECT_EQ(text(last.line.moves[0]), text(run.best));
      misses += text(run.best) != p.winningMove;
    }
  }
  return misses;
}

TEST(Levels, LowLevelsSometimesMissAFreePieceHighLevelsNever) {
  EXPECT_GT(missesAtLevel(0, 20), 0);
  EXPECT_GT(missesAtLevel(3, 20), 0);
  for (int level : {14, 19, FULL_STRENGTH}) EXPECT_EQ(missesAtLevel(level, 3), 0) << "level " << level;
}

// The weakest level sometimes does not even look at the capture of a free
// queen: no line of its last depth starts with it. Over a fixed set of seeds
// that happens, and not every time.
TEST(Levels, TheWeakestLevelSometimesOverlooksAFreeQueen) {
  const char* fen = "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1";
  int overlooked = 0, runs = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    searchLimits limits{6, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
    limits.level = 0;
    const searchRun run = runSearch(fen, limits, seed);
    ASSERT_FALSE(run.seen.empty());
    const int lastDepth = run.seen.back().report.depth;
    int shown = 0;
    for (const seenLine& l : run.seen) shown += l.report.depth == lastDepth && text(l.line.moves[0]) == "e4d5";
    overlooked += shown == 0;
    if (shown == 0) {
      EXPECT_NE(text(run.best), "e4d5");
    }
    ++runs;
  }
  EXPECT_GT(overlooked, 0);
  EXPECT_LT(overlooked, runs / 2);
}

TEST(Levels, OverlooksAreDrawnOnceACapturedSquareAndNeverLeaveNoMove) {
  // Two captures of the piece on square 20, one of square 33, two quiet moves.
  const int captures[] = {20, -1, 33, 20, -1};
  int overlooked[5];
  int missedBoth = 0, missedSome = 0;
  randomSource random(9);
  for (int i = 0; i < 400; ++i) {
    levelOverlooks(0, captures, 5, &random, overlooked);
    EXPECT_EQ(overlooked[0], overlooked[3]);
    EXPECT_EQ(overlooked[1] + overlooked[4], 0);
    missedSome += overlooked[0] || overlooked[2];
    missedBoth += overlooked[0] && overlooked[2];
  }
  EXPECT_GT(missedBoth, 0);
  EXPECT_LT(missedSome, 300);
  // Captures alone: never all of them overlooked.
  const int onlyCaptures[] = {20, 33};
  for (int i = 0; i < 400; ++i) {
    levelOverlooks(0, onlyCaptures, 2, &random, overlooked);
    EXPECT_LT(overlooked[0] + overlooked[1], 2);
  }
  // From level 9 up nothing is overlooked and nothing drawn.
  randomSource untouched(4), reference(4);
  for (int level : {9, 15, FULL_STRENGTH}) {
    levelOverlooks(level, captures, 5, &untouched, overlooked);
    for (int o : overlooked) EXPECT_EQ(o, 0);
  }
  EXPECT_EQ(untouched.next(), reference.next());
}

TEST(Levels, ALevelPlaysTheSameWithTheSameSeed) {
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  std::set<std::string> played;
  for (int level : {0, 4, 9, 15}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
      searchLimits limits{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
      limits.level = level;
      const searchRun a = runSearch(fen, limits, seed), b = runSearch(fen, limits, seed);
      EXPECT_EQ(text(a.best), text(b.best));
      EXPECT_EQ(a.score, b.score);
      ASSERT_EQ(a.seen.size(), b.seen.size());
      for (std::size_t i = 0; i < a.seen.size(); ++i) EXPECT_EQ(a.seen[i].report.nodes, b.seen[i].report.nodes);
      // Within its budget: whole iterations, the last one cut no later
      // than the overrun allows.
      EXPECT_LE(a.seen.back().report.nodes,
                LEVEL_NODE_OVERRUN * levelLineCost(levelNodes(level, LEVEL_REFERENCE_TIME), levelLines(level)));
      if (level == 0) played.insert(text(a.best));
    }
  }
  // The seeds make a difference to the weakest level.
  EXPECT_GT(played.size(), 1u);
}

TEST(Levels, ASearchBetweenTwoLevelsPlaysPartOfTheWay) {
  // A bare ending, cheap enough that the depth cap is what ends the search:
  // level 1 stops at 3 plies, halfway to level 2 at 4, as level 2 does.
  const char* fen = "8/8/8/4k3/8/8/3RK3/8 w - - 0 1";
  int deepest[3] = {};
  const levelStrength strengths[3] = {{1, 0}, {1, LEVEL_PARTS / 2}, {2, 0}};
  for (int i = 0; i < 3; ++i) {
    searchLimits limits{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
    limits.level = strengths[i].level;
    limits.levelPart = strengths[i].part;
    const searchRun run = runSearch(fen, limits, 1);
    ASSERT_FALSE(run.seen.empty());
    for (const seenLine& l : run.seen) deepest[i] = std::max(deepest[i], l.report.depth);
    EXPECT_EQ(deepest[i], levelDepth(strengths[i])) << i;
  }
  EXPECT_EQ(deepest[0], 3);
  EXPECT_EQ(deepest[1], 4);
}

TEST(LevelElo, RatedLevelsRiseAndEachEloNamesAStrengthBetweenTheLevelsAroundIt) {
  for (int level = 0; level < FULL_STRENGTH; ++level) {
    if (level < LOWEST_RATED_LEVEL || level > HIGHEST_RATED_LEVEL) {
      EXPECT_EQ(LEVEL_ELO[level], 0) << level;
    }
  }
  for (int level = LOWEST_RATED_LEVEL; level <= HIGHEST_RATED_LEVEL; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > LOWEST_RATED_LEVEL) {
      EXPECT_GE(LEVEL_ELO[level], LEVEL_ELO[level - 1]);
    }
    // Its own Elo names it whole, or the weakest level rated alike.
    int weakest = level;
    while (weakest > LOWEST_RATED_LEVEL && LEVEL_ELO[weakest - 1] == LEVEL_ELO[level]) --weakest;
    EXPECT_EQ(levelForElo(LEVEL_ELO[level]), weakest * LEVEL_PARTS);
    // Between it and a level rated higher, the strength moves as the Elo.
    if (level < HIGHEST_RATED_LEVEL && LEVEL_ELO[level + 1] > LEVEL_ELO[level]) {
      const int low = LEVEL_ELO[level], high = LEVEL_ELO[level + 1];
      EXPECT_EQ(levelForElo(low + 1) / LEVEL_PARTS, level);
      EXPECT_NEAR(levelForElo((low + high) / 2), level * LEVEL_PARTS + LEVEL_PARTS / 2, 100.0 / (high - low) + 1);
      EXPECT_EQ(levelForElo(high - 1) / LEVEL_PARTS, level);
    }
  }
  // The strength never falls as the Elo rises.
  for (int elo = LEVEL_ELO[LOWEST_RATED_LEVEL] - 50; elo < LEVEL_ELO[HIGHEST_RATED_LEVEL] + 50; ++elo)
    EXPECT_GE(levelForElo(elo + 1), levelForElo(elo)) << elo;
  EXPECT_EQ(levelForElo(0), LOWEST_RATED_LEVEL * LEVEL_PARTS);
  EXPECT_EQ(levelForElo(100000), HIGHEST_RATED_LEVEL * LEVEL_PARTS) << "UCI_Elo names only rated levels";
  EXPECT_LT(HIGHEST_RATED_LEVEL, FULL_STRENGTH);
  EXPECT_GE(LEVEL_ELO_DEFAULT, LOWEST_RATED_LEVEL);
  EXPECT_LE(LEVEL_ELO_DEFAULT, HIGHEST_RATED_LEVEL);
  EXPECT_EQ(levelForElo(LEVEL_ELO[LEVEL_ELO_DEFAULT]), LEVEL_ELO_DEFAULT * LEVEL_PARTS)
      << "the default Elo plays its own level";
}

TEST(LevelLimits, AStrengthBetweenTwoLevelsTakesEachSettingPartOfTheWay) {
  for (int level = 0; level + 1 < FULL_STRENGTH; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const levelStrength whole(level), next(level + 1);
    std::int64_t lastNodes = levelNodes(whole, LEVEL_REFERENCE_TIME);
    int lastHandicap = levelHandicap(whole);
    EXPECT_EQ(levelNodes({level, 0}, 700), levelNodes(level, 700));
    for (int part = 1; part < LEVEL_PARTS; ++part) {
      const levelStrength at(level, part);
      const std::int64_t nodes = levelNodes(at, LEVEL_REFERENCE_TIME);
      EXPECT_GE(nodes, lastNodes) << part;
      EXPECT_LE(levelHandicap(at), lastHandicap) << part;
      EXPECT_LE(levelOverlookPercent(at), levelOverlookPercent(whole)) << part;
      EXPECT_GE(levelOverlookPercent(at), levelOverlookPercent(next)) << part;
      EXPECT_GE(levelDepth(at), levelDepth(whole)) << part;
      EXPECT_LE(levelDepth(at), levelDepth(next)) << part;
      lastNodes = nodes;
      lastHandicap = levelHandicap(at);
    }
    EXPECT_LE(lastNodes, levelNodes(next, LEVEL_REFERENCE_TIME));
    EXPECT_GE(lastHandicap, levelHandicap(next));
    // Halfway, the nodes are the two levels' geometric mean.
    const double low = static_cast<double>(levelNodes(whole, LEVEL_REFERENCE_TIME));
    const double high = static_cast<double>(levelNodes(next, LEVEL_REFERENCE_TIME));
    EXPECT_NEAR(static_cast<double>(levelNodes({level, LEVEL_PARTS / 2}, LEVEL_REFERENCE_TIME)), std::sqrt(low * high),
                2.0);
  }
  // Nothing lies beyond the top level but full strength, which a part does not reach.
  const levelStrength top(FULL_STRENGTH - 1, LEVEL_PARTS / 2);
  EXPECT_EQ(levelNodes(top, 1000), levelNodes(FULL_STRENGTH - 1, 1000));
  EXPECT_EQ(levelHandicap(top), 0);
  searchLimits untimed{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  EXPECT_EQ(limitsAtLevel(untimed, top, 30).levelNodes, limitsAtLevel(untimed, FULL_STRENGTH - 1, 30).levelNodes);
}

TEST(Levels, AChoiceRepeatsWithItsSeed) {
  const int values[] = {3000, 200, 0, -100};
  for (int level : {0, 5, 10}) {
    randomSource a(42), b(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(levelChoice(level, values, 4, &a), levelChoice(level, values, 4, &b));
  }
  // Full strength draws nothing and plays the best line.
  randomSource untouched(7), reference(7);
  EXPECT_EQ(levelChoice(FULL_STRENGTH, values, 4, &untouched), 0);
  EXPECT_EQ(untouched.next(), reference.next());
  // A mate counts no more than LEVEL_LOSS_CAP: the weakest level sometimes
  // passes it by, for a quiet move, over many draws.
  const int mateOrQuiet[] = {MATEVAL - 1000, 0, 0, 0};
  randomSource draws(1);
  int passed = 0;
  for (int i = 0; i < 2000; ++i) passed += levelChoice(0, mateOrQuiet, 4, &draws) != 0;
  EXPECT_GT(passed, 0);
  EXPECT_LT(passed, 400);
}

}  // namespace
}  // namespace engine
