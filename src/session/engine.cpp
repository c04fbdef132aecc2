// Making the engine: the start-up tables in their fixed order, then the
// table, the search and its team.
#include "session/engine.h"

#include <cstdio>
#include <cstdlib>

#include "hash/zobrist.h"
#include "platform/platform.h"
#include "rules/vectors.h"
#include "search/driver.h"
#include "search/threads.h"

namespace engine {

chessEngine::chessEngine(unsigned seed, const optionDefaults& defaults) : random_(seed), defaults_(defaults) {
  fillZobrist(random_);
  buildMoveVectors();
  useTableMemory(&table_, {obtainTableMemory, releaseTableMemory});
  if (!resizeTransposition(&table_, DEFAULT_TABLE_MEGABYTES)) {
    // Nothing can search without a table.
    std::fprintf(stderr, "no memory for the transposition table\n");
    std::abort();
  }
  search_ = makeSearchState(&table_, random_);
  team_ = std::make_unique<searchTeam>(&table_);
  search_->team = team_.get();
}

// The team, made last, goes first: its helpers are joined before the search
// and the table they use.
chessEngine::~chessEngine() = default;

void chessEngine::setThreads(int threads) { team_->resize(threads - 1); }

int chessEngine::threads() const { return team_->size() + 1; }

}  // namespace engine
