// The win/draw/loss model of scores.
#include "session/wdl.h"

#include <cmath>

#include "state/records.h"

namespace engine {

namespace {

double winChance(double centipawns) { return 1.0 / (1.0 + std::exp(-(centipawns - WDL_OFFSET) / WDL_SCALE)); }

}  // namespace

wdlChances wdlOf(int value) {
  // A proven mate is certain, whatever its distance.
  if (value > HASHMATEVAL) return {1000, 0, 0};
  if (value < -HASHMATEVAL) return {0, 0, 1000};
  const double centipawns = value / 10.0;
  int win = static_cast<int>(std::lround(1000.0 * winChance(centipawns)));
  int loss = static_cast<int>(std::lround(1000.0 * winChance(-centipawns)));
  // Both rounded up past a thousand between them: the draw has nothing left.
  if (win + loss > 1000) {
    if (win > loss) win = 1000 - loss;
    else loss = 1000 - win;
  }
  return {win, 1000 - win - loss, loss};
}

}  // namespace engine
