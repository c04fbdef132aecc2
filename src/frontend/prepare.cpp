// Fills the start-up tables in their fixed order.
#include "frontend/prepare.h"

#include <cstdio>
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
  useTableMemory({obtainTableMemory, releaseTableMemory});
  if (!resizeTransposition(DEFAULT_TABLE_MEGABYTES)) {
    // Nothing can search without a table.
    std::fprintf(stderr, "no memory for the transposition table\n");
    std::abort();
  }
}

}  // namespace engine
