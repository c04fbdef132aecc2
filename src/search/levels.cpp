// The levels' budgets, handicaps and oversights.
#include "search/levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Level 19's nodes in LEVEL_REFERENCE_TIME, about half of what full
// strength searches in that time on one thread. From level 10 up, where the
// nodes are most of what sets a level apart, each level has 0.618 of the
// one above; below it, where the handicap and the oversights do much of it,
// 0.714, so that the steps stay alike.
constexpr std::int64_t TOP_LEVEL_NODES = 5000000;
constexpr int MIDDLE_LEVEL = 10;
constexpr std::int64_t UPPER_STEP_PERMILLE = 618;
constexpr std::int64_t LOWER_STEP_PERMILLE = 714;
// The nodes grow as the think time to this power.
constexpr double TIME_POWER = 0.4;
constexpr int TOP_LEVEL = FULL_STRENGTH - 1;
// Level 0's handicap: it gives away a piece now and then.
constexpr double LOWEST_HANDICAP = 3840;
// Handicaps below this leave a choice among the best two lines only.
constexpr int SMALL_HANDICAP = 400;
// From this level up a level plays its best line.
constexpr int NO_HANDICAP_LEVEL = TOP_LEVEL;
// Up to this level the depth cap grows a ply every two levels, and two a
// level above it, where the nodes alone hold a level back.
constexpr int SHALLOW_LEVELS = 14;
// The think time is the soft limit times the root moves over this many,
// the count held between the two bounds.
constexpr int BUSY_CHOICES = 24;
constexpr int FEWEST_CHOICES = 12;
constexpr int MOST_CHOICES = 48;
// The next depth costs about this many times the nodes so far.
constexpr std::int64_t NODE_GROWTH = 5;

int clampLevel(int level) { return std::clamp(level, 0, TOP_LEVEL); }

}  // namespace

int levelForElo(int elo) {
  int level = LOWEST_RATED_LEVEL;
  for (int l = LOWEST_RATED_LEVEL + 1; l <= HIGHEST_RATED_LEVEL; ++l) {
    if (std::abs(LEVEL_ELO[l] - elo) < std::abs(LEVEL_ELO[level] - elo)) level = l;
  }
  return level;
}

int levelDepth(int level) {
  level = clampLevel(level);
  return level <= SHALLOW_LEVELS ? 3 + level / 2 : 3 + SHALLOW_LEVELS / 2 + 2 * (level - SHALLOW_LEVELS);
}

int levelHandicap(int level) {
  level = clampLevel(level);
  if (level >= NO_HANDICAP_LEVEL) return 0;
  const int below = TOP_LEVEL - level;
  const int upper = 6000 * below * below / (TOP_LEVEL * TOP_LEVEL);
  if (level >= MIDDLE_LEVEL) return upper;
  // Below the middle level the handicap grows by a like factor a level, to
  // LOWEST_HANDICAP at level 0.
  const double middle = 6000.0 * (TOP_LEVEL - MIDDLE_LEVEL) * (TOP_LEVEL - MIDDLE_LEVEL) / (TOP_LEVEL * TOP_LEVEL);
  const double share = static_cast<double>(MIDDLE_LEVEL - level) / MIDDLE_LEVEL;
  return static_cast<int>(middle * std::pow(LOWEST_HANDICAP / middle, share));
}

int levelLines(int level) {
  const int handicap = levelHandicap(level);
  return handicap >= SMALL_HANDICAP ? LEVEL_LINES : handicap > 0 ? 2 : 1;
}

std::int64_t levelLineCost(std::int64_t nodes, int lines) { return nodes * (std::max(lines, 1) + 1) / 2; }

int levelOverlookPercent(int level) {
  const int below = 10 - clampLevel(level);
  return below > 1 ? 24 * below * below / 100 : 0;
}

std::int64_t levelThinkTime(const searchLimits& limits, int choices) {
  if (limits.timeBudget == NO_TIME_LIMIT) return NO_TIME_LIMIT;
  if (choices <= 1) return 0;
  if (limits.softMargin == NO_SOFT_LIMIT) return limits.timeBudget;
  const std::int64_t soft = std::max<std::int64_t>(limits.timeBudget - limits.softMargin, 0);
  const std::int64_t think = soft * std::clamp(choices, FEWEST_CHOICES, MOST_CHOICES) / BUSY_CHOICES;
  return std::min(think, limits.timeBudget);
}

std::int64_t levelNodes(int level, std::int64_t thinkTime) {
  std::int64_t nodes = TOP_LEVEL_NODES;
  for (int l = clampLevel(level); l < TOP_LEVEL; ++l)
    nodes = nodes * (l < MIDDLE_LEVEL ? LOWER_STEP_PERMILLE : UPPER_STEP_PERMILLE) / 1000;
  const std::int64_t time = thinkTime == NO_TIME_LIMIT ? LEVEL_REFERENCE_TIME : std::max<std::int64_t>(thinkTime, 0);
  const double scaled =
      static_cast<double>(nodes) * std::pow(static_cast<double>(time) / LEVEL_REFERENCE_TIME, TIME_POWER);
  return std::max<std::int64_t>(static_cast<std::int64_t>(scaled), 1);
}

searchLimits limitsAtLevel(const searchLimits& limits, int level, int choices) {
  searchLimits weaker = limits;
  if (level >= FULL_STRENGTH) return weaker;
  level = clampLevel(level);
  if (weaker.maxDepth > levelDepth(level)) weaker.maxDepth = levelDepth(level);
  if (weaker.lineCount < levelLines(level)) weaker.lineCount = levelLines(level);
  const std::int64_t think = levelThinkTime(limits, choices);
  weaker.levelNodes = levelLineCost(levelNodes(level, think), weaker.lineCount);
  // The plan's limits stay the deadline: the nodes, not a shorter clock,
  // hold a level back, so that the strongest levels lose no more to full
  // strength than their nodes say.
  if (think > 0) weaker.answerNotBefore = think;
  return weaker;
}

void levelOverlooks(int level, const int* captures, int count, randomSource* random, int* overlooked) {
  for (int i = 0; i < count; ++i) overlooked[i] = 0;
  const int percent = level >= FULL_STRENGTH ? 0 : levelOverlookPercent(level);
  if (percent == 0) return;
  int seen = 0;
  for (int i = 0; i < count; ++i) {
    if (captures[i] < 0) {
      ++seen;
      continue;
    }
    // One draw a captured square: a piece missed is missed by every move
    // that takes it.
    int earlier = -1;
    for (int j = 0; j < i && earlier < 0; ++j) {
      if (captures[j] == captures[i]) earlier = j;
    }
    overlooked[i] = earlier >= 0 ? overlooked[earlier] : random->next() % 100 < percent;
    seen += !overlooked[i];
  }
  if (seen == 0) {
    for (int i = 0; i < count; ++i) overlooked[i] = 0;
  }
}

int levelChoice(int level, const int* values, int count, randomSource* random) {
  if (level >= FULL_STRENGTH || count <= 1) return 0;
  const int handicap = levelHandicap(level);
  int chosen = 0;
  long long chosenWeight = 0;
  for (int i = 0; i < count; ++i) {
    const long long loss = static_cast<long long>(values[0]) - values[i];
    const long long weight =
        -(loss < LEVEL_LOSS_CAP ? loss : LEVEL_LOSS_CAP) + (handicap > 0 ? random->next() % (handicap + 1) : 0);
    if (i == 0 || weight > chosenWeight) {
      chosen = i;
      chosenWeight = weight;
    }
  }
  return chosen;
}

int levelIterationFits(std::int64_t nodes, std::int64_t budget) {
  return budget == NO_NODE_LIMIT || nodes * NODE_GROWTH <= budget;
}

}  // namespace engine
