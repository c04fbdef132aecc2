// Fills the start-up tables in their fixed order.
#include "session/engine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "hash/zobrist.h"
#include "platform/platform.h"
#include "rules/game_end.h"
#include "rules/vectors.h"
#include "search/driver.h"
#include "search/threads.h"

namespace engine {

namespace {

// Made on first use, which prepareEngine is, and kept until the program ends.
struct preparedEngine {
  transpositionTable table;
  randomSource random;
  std::unique_ptr<searchState> search;
  std::unique_ptr<searchTeam> team;  // the search's helpers: Threads less one
};

preparedEngine& prepared() {
  static preparedEngine engine;
  return engine;
}

}  // namespace

void prepareEngine(unsigned seed) {
  preparedEngine& engine = prepared();
  engine.random = randomSource(seed);
  fillZobrist(engine.random);
  buildMoveVectors();
  useTableMemory(&engine.table, {obtainTableMemory, releaseTableMemory});
  if (!resizeTransposition(&engine.table, DEFAULT_TABLE_MEGABYTES)) {
    // Nothing can search without a table.
    std::fprintf(stderr, "no memory for the transposition table\n");
    std::abort();
  }
  if (engine.team) engine.team->resize(0);
  engine.search = makeSearchState(&engine.table, engine.random);
  engine.team = std::make_unique<searchTeam>(&engine.table);
  engine.search->team = engine.team.get();
}

transpositionTable& engineTable() { return prepared().table; }

searchState& engineSearch() { return *prepared().search; }

const randomSource& engineRandom() { return prepared().random; }

void setEngineThreads(int threads) { prepared().team->resize(threads - 1); }

int engineThreads() { return prepared().team->size() + 1; }

}  // namespace engine
