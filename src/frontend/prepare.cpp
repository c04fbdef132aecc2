// Fills the start-up tables in their fixed order.
#include "frontend/prepare.h"

#include <cstdlib>

#include "frontend/platform.h"
#include "hash/transposition.h"
#include "hash/zobrist.h"
#include "movegen/vectors.h"
#include "rules/game_end.h"

namespace engine {

void prepareEngine(unsigned seed) {
  std::srand(seed);
  fillZobrist();
  buildMoveVectors();
  setMinMatingVal();
  adviseHugePages(transposition.data(), sizeof transposition);
}

}  // namespace engine
