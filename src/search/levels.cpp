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
// Handicaps below this leave a choice among the best two lines only. Level
// 15 still chooses among LEVEL_LINES: with two, it measured as strong as
// the levels above it and far above level 14.
constexpr int SMALL_HANDICAP = 200;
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

// The part of the way to the next level up that counts: none from the top
// level up.
int partOf(levelStrength strength) {
  return strength.level >= TOP_LEVEL || strength.level < 0 ? 0 : std::clamp(strength.part, 0, LEVEL_PARTS - 1);
}

// `low` moved `part` LEVEL_PARTS of the way to `high`, rounded to nearest.
int between(int low, int high, int part) {
  const int moved = (high - low) * part;
  return low + (moved >= 0 ? moved + LEVEL_PARTS / 2 : moved - LEVEL_PARTS / 2) / LEVEL_PARTS;
}

int wholeDepth(int level) {
  level = clampLevel(level);
  return level <= SHALLOW_LEVELS ? 3 + level / 2 : 3 + SHALLOW_LEVELS / 2 + 2 * (level - SHALLOW_LEVELS);
}

int wholeHandicap(int level) {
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

int wholeOverlookPercent(int level) {
  const int below = 10 - clampLevel(level);
  return below > 1 ? 24 * below * below / 100 : 0;
}

std::int64_t wholeNodes(int level) {
  std::int64_t nodes = TOP_LEVEL_NODES;
  for (int l = clampLevel(level); l < TOP_LEVEL; ++l)
    nodes = nodes * (l < MIDDLE_LEVEL ? LOWER_STEP_PERMILLE : UPPER_STEP_PERMILLE) / 1000;
  return nodes;
}

}  // namespace

int levelForElo(int elo) {
  if (elo <= LEVEL_ELO[LOWEST_RATED_LEVEL]) return LOWEST_RATED_LEVEL * LEVEL_PARTS;
  int upper = LOWEST_RATED_LEVEL + 1;
  while (upper < HIGHEST_RATED_LEVEL && LEVEL_ELO[upper] < elo) ++upper;
  if (LEVEL_ELO[upper] <= elo) {
    // A level's own Elo, or beyond the strongest: the weakest level rated so.
    while (upper > LOWEST_RATED_LEVEL && LEVEL_ELO[upper - 1] == LEVEL_ELO[upper]) --upper;
    return upper * LEVEL_PARTS;
  }
  const int lower = upper - 1;
  const int span = LEVEL_ELO[upper] - LEVEL_ELO[lower];
  return lower * LEVEL_PARTS + ((elo - LEVEL_ELO[lower]) * LEVEL_PARTS + span / 2) / span;
}

int levelDepth(levelStrength strength) {
  return between(wholeDepth(strength.level), wholeDepth(strength.level + 1), partOf(strength));
}

int levelHandicap(levelStrength strength) {
  return between(wholeHandicap(strength.level), wholeHandicap(strength.level + 1), partOf(strength));
}

int levelLines(levelStrength strength) {
  const int handicap = levelHandicap(strength);
  return handicap >= SMALL_HANDICAP ? LEVEL_LINES : handicap > 0 ? 2 : 1;
}

std::int64_t levelLineCost(std::int64_t nodes, int lines) { return nodes * (std::max(lines, 1) + 1) / 2; }

int levelOverlookPercent(levelStrength strength) {
  return between(wholeOverlookPercent(strength.level), wholeOverlookPercent(strength.level + 1), partOf(strength));
}

std::int64_t levelThinkTime(const searchLimits& limits, int choices) {
  if (limits.timeBudget == NO_TIME_LIMIT) return NO_TIME_LIMIT;
  if (choices <= 1) return 0;
  if (limits.softMargin == NO_SOFT_LIMIT) return limits.timeBudget;
  const std::int64_t soft = std::max<std::int64_t>(limits.timeBudget - limits.softMargin, 0);
  const std::int64_t think = soft * std::clamp(choices, FEWEST_CHOICES, MOST_CHOICES) / BUSY_CHOICES;
  return std::min(think, limits.timeBudget);
}

std::int64_t levelNodes(levelStrength strength, std::int64_t thinkTime) {
  const double low = static_cast<double>(wholeNodes(strength.level));
  const double high = static_cast<double>(wholeNodes(strength.level + 1));
  const double nodes = low * std::pow(high / low, static_cast<double>(partOf(strength)) / LEVEL_PARTS);
  const std::int64_t time = thinkTime == NO_TIME_LIMIT ? LEVEL_REFERENCE_TIME : std::max<std::int64_t>(thinkTime, 0);
  const double scaled = nodes * std::pow(static_cast<double>(time) / LEVEL_REFERENCE_TIME, TIME_POWER);
  return std::max<std::int64_t>(static_cast<std::int64_t>(scaled), 1);
}

searchLimits limitsAtLevel(const searchLimits& limits, levelStrength strength, int choices) {
  searchLimits weaker = limits;
  if (strength.level >= FULL_STRENGTH) return weaker;
  strength.level = clampLevel(strength.level);
  if (weaker.maxDepth > levelDepth(strength)) weaker.maxDepth = levelDepth(strength);
  if (weaker.lineCount < levelLines(strength)) weaker.lineCount = levelLines(strength);
  const std::int64_t think = levelThinkTime(limits, choices);
  weaker.levelNodes = levelLineCost(levelNodes(strength, think), weaker.lineCount);
  // The plan's limits stay the deadline: the nodes, not a shorter clock,
  // hold a level back, so that the strongest levels lose no more to full
  // strength than their nodes say.
  if (think > 0) weaker.answerNotBefore = think;
  return weaker;
}

void levelOverlooks(levelStrength strength, const int* captures, int count, randomSource* random, int* overlooked) {
  for (int i = 0; i < count; ++i) overlooked[i] = 0;
  const int percent = strength.level >= FULL_STRENGTH ? 0 : levelOverlookPercent(strength);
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

int levelChoice(levelStrength strength, const int* values, int count, randomSource* random) {
  if (strength.level >= FULL_STRENGTH || count <= 1) return 0;
  const int handicap = levelHandicap(strength);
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
