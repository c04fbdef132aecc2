// Several root lines a search: each depth reports its lines best first,
// each starting with a different legal move, and the best one is played.
#include <gtest/gtest.h>

#include <climits>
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

TEST(LevelLimits, WeakerLevelsSearchShallowerForLessTimeWithMoreHandicap) {
  const searchLimits full{INT_MAX, 10000, NO_NODE_LIMIT, nullptr, 0};
  EXPECT_EQ(levelDepth(0), 1);
  for (int level = 0; level <= FULL_STRENGTH; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const searchLimits at = limitsAtLevel(full, level);
    EXPECT_LE(at.timeBudget, full.timeBudget);
    if (level == FULL_STRENGTH) {
      EXPECT_EQ(at.maxDepth, full.maxDepth);
      EXPECT_EQ(at.timeBudget, full.timeBudget);
      EXPECT_EQ(at.lineCount, 1);
      EXPECT_EQ(levelHandicap(level), 0);
      continue;
    }
    EXPECT_EQ(at.maxDepth, levelDepth(level));
    EXPECT_GE(at.lineCount, LEVEL_LINES);
    EXPECT_GT(at.timeBudget, 0);
    if (level > 0) {
      const searchLimits below = limitsAtLevel(full, level - 1);
      EXPECT_GE(at.maxDepth, below.maxDepth);
      EXPECT_GE(at.timeBudget, below.timeBudget);
      EXPECT_LE(levelHandicap(level), levelHandicap(level - 1));
    }
  }
  // A depth or a time already smaller stays; no time stays none.
  const searchLimits tight{1, 5, NO_NODE_LIMIT, nullptr, 0};
  EXPECT_EQ(limitsAtLevel(tight, 19).maxDepth, 1);
  EXPECT_LE(limitsAtLevel(tight, 19).timeBudget, 5);
  EXPECT_EQ(limitsAtLevel({INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0}, 3).timeBudget, NO_TIME_LIMIT);
  // Under a clock the soft limit shrinks with the hard one: a level never
  // thinks past its own shorter deadline, and a soft limit stays one.
  searchLimits clock = full;
  clock.softMargin = 8000;  // the soft limit at 2000 ms of 10000
  const searchLimits weak = limitsAtLevel(clock, 9);
  EXPECT_EQ(weak.timeBudget, 10000 * 21 / 60);
  EXPECT_EQ(weak.timeBudget - weak.softMargin, 2000 * 21 / 60);
  EXPECT_EQ(limitsAtLevel(full, 9).softMargin, NO_SOFT_LIMIT);
  // Asked for a line count above the level's, the level keeps it.
  searchLimits many = full;
  many.lineCount = 9;
  EXPECT_EQ(limitsAtLevel(many, 0).lineCount, 9);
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

TEST(LevelElo, RatedLevelsRiseAndEachEloNamesTheStrongestLevelBelowIt) {
  for (int level = 0; level < LOWEST_RATED_LEVEL; ++level) EXPECT_EQ(LEVEL_ELO[level], 0) << level;
  for (int level = LOWEST_RATED_LEVEL; level < FULL_STRENGTH; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > LOWEST_RATED_LEVEL) {
      EXPECT_GE(LEVEL_ELO[level], LEVEL_ELO[level - 1]);
    }
    // Its own Elo names it, or a stronger level rated alike.
    const int named = levelForElo(LEVEL_ELO[level]);
    EXPECT_GE(named, level);
    EXPECT_EQ(LEVEL_ELO[named], LEVEL_ELO[level]);
    if (level + 1 < FULL_STRENGTH && LEVEL_ELO[level + 1] > LEVEL_ELO[level]) {
      EXPECT_EQ(levelForElo(LEVEL_ELO[level + 1] - 1), level);
    }
  }
  EXPECT_EQ(levelForElo(0), LOWEST_RATED_LEVEL);
  EXPECT_EQ(levelForElo(100000), FULL_STRENGTH - 1) << "UCI_Elo never reaches full strength";
  EXPECT_GE(LEVEL_ELO_DEFAULT, LOWEST_RATED_LEVEL);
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
