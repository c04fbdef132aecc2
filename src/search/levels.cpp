// The levels' depths, times and handicaps.
#include "search/levels.h"

namespace engine {

int levelForElo(int elo) {
  int level = LOWEST_RATED_LEVEL;
  while (level + 1 < FULL_STRENGTH && LEVEL_ELO[level + 1] <= elo) ++level;
  return level;
}

// The levels climb in steps of two thirds of a ply-and-handicap unit, so
// that full strength is reached at the top instead of two thirds of the way
// up; the figures are integers of that step: levelDepth rises by 16/57 of a
// ply a level, the handicap shrinks as the square of (57 - 2 * level), the
// time share grows by a thirtieth a level.
int levelDepth(int level) { return 1 + 16 * level / 57; }

int levelHandicap(int level) {
  if (level >= FULL_STRENGTH) return 0;
  const int below = 57 - 2 * level;
  return 6000 * below * below / (57 * 57);
}

searchLimits limitsAtLevel(const searchLimits& limits, int level) {
  searchLimits weaker = limits;
  if (level >= FULL_STRENGTH) return weaker;
  if (level < 0) level = 0;
  if (weaker.maxDepth > levelDepth(level)) weaker.maxDepth = levelDepth(level);
  // A weak level answers sooner, never later, than full strength would.
  // Under a clock the soft limit shrinks alike.
  if (weaker.timeBudget != NO_TIME_LIMIT) {
    const std::int64_t soft = weaker.softMargin != NO_SOFT_LIMIT ? weaker.timeBudget - weaker.softMargin : 0;
    weaker.timeBudget = weaker.timeBudget * (2 * level + 3) / 60;
    if (weaker.softMargin != NO_SOFT_LIMIT) weaker.softMargin = weaker.timeBudget - soft * (2 * level + 3) / 60;
  }
  if (weaker.lineCount < LEVEL_LINES) weaker.lineCount = LEVEL_LINES;
  return weaker;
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

}  // namespace engine
