// The levels' depths, times and handicaps.
#include "search/levels.h"

namespace engine {

int levelForElo(int elo) {
  int level = 0;
  while (level + 1 < FULL_STRENGTH && LEVEL_ELO[level + 1] <= elo) ++level;
  return level;
}

int levelDepth(int level) { return 1 + level * 8 / (FULL_STRENGTH - 1); }

int levelHandicap(int level) {
  if (level >= FULL_STRENGTH) return 0;
  const int below = FULL_STRENGTH - 1 - level;  // 0 at level 19
  return 6000 * below * below / ((FULL_STRENGTH - 1) * (FULL_STRENGTH - 1));
}

searchLimits limitsAtLevel(const searchLimits& limits, int level) {
  searchLimits weaker = limits;
  if (level >= FULL_STRENGTH) return weaker;
  if (level < 0) level = 0;
  if (weaker.maxDepth > levelDepth(level)) weaker.maxDepth = levelDepth(level);
  // A weak level answers sooner, never later, than full strength would.
  if (weaker.timeBudget != NO_TIME_LIMIT) weaker.timeBudget = weaker.timeBudget * (level + 1) / FULL_STRENGTH;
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
    const long long weight = -(loss < LEVEL_LOSS_CAP ? loss : LEVEL_LOSS_CAP) +
                             (handicap > 0 ? random->next() % (handicap + 1) : 0);
    if (i == 0 || weight > chosenWeight) {
      chosen = i;
      chosenWeight = weight;
    }
  }
  return chosen;
}

}  // namespace engine
