// The levels' budgets, handicaps and oversights.
#include "search/levels.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Level 19's nodes in LEVEL_REFERENCE_TIME; each level below has two thirds
// of the one above.
constexpr std::int64_t TOP_LEVEL_NODES = 3000000;
constexpr int TOP_LEVEL = FULL_STRENGTH - 1;
// Handicaps below this leave a choice among the best two lines only.
constexpr int SMALL_HANDICAP = 400;
// A handicap below this is none: levels 18 and 19 play their best line.
constexpr int NO_HANDICAP_LEVEL = 18;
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
  while (level < HIGHEST_RATED_LEVEL && LEVEL_ELO[level + 1] <= elo) ++level;
  return level;
}

int levelDepth(int level) { return 3 + clampLevel(level) / 2; }

int levelHandicap(int level) {
  if (level >= NO_HANDICAP_LEVEL) return 0;
  const int below = TOP_LEVEL - clampLevel(level);
  return 6000 * below * below / (TOP_LEVEL * TOP_LEVEL);
}

int levelLines(int level) {
  const int handicap = levelHandicap(level);
  return handicap >= SMALL_HANDICAP ? LEVEL_LINES : handicap > 0 ? 2 : 1;
}

int levelOverlookPercent(int level) {
  const int below = 10 - clampLevel(level);
  return below > 1 ? 35 * below * below / 100 : 0;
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
  for (int l = clampLevel(level); l < TOP_LEVEL; ++l) nodes = nodes * 2 / 3;
  const std::int64_t time = thinkTime == NO_TIME_LIMIT ? LEVEL_REFERENCE_TIME : std::max<std::int64_t>(thinkTime, 0);
  const double scaled = static_cast<double>(nodes) * std::sqrt(static_cast<double>(time) / LEVEL_REFERENCE_TIME);
  return std::max<std::int64_t>(static_cast<std::int64_t>(scaled), 1);
}

searchLimits limitsAtLevel(const searchLimits& limits, int level, int choices) {
  searchLimits weaker = limits;
  if (level >= FULL_STRENGTH) return weaker;
  level = clampLevel(level);
  if (weaker.maxDepth > levelDepth(level)) weaker.maxDepth = levelDepth(level);
  if (weaker.lineCount < levelLines(level)) weaker.lineCount = levelLines(level);
  const std::int64_t think = levelThinkTime(limits, choices);
  weaker.levelNodes = levelNodes(level, think);
  // The think time is the level's deadline too, for a machine too slow for
  // its nodes; a forced move keeps the plan's.
  if (think > 0) {
    weaker.timeBudget = think;
    if (weaker.softMargin != NO_SOFT_LIMIT) weaker.softMargin = think / 2;
    weaker.answerNotBefore = think;
  }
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
