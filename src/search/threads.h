// Helper searches beside a search: each on a thread of its own with a
// search object of its own, all over the same root and the same table.
// What a helper finds reaches the search it helps through the table alone:
// the move played and every line reported are the helped search's own.
// Helpers start one or two plies deeper than the search they help, so that
// they fill the table ahead of it instead of repeating its tree.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "hash/history.h"
#include "hash/random.h"
#include "hash/transposition.h"
#include "search/search_hooks.h"
#include "search/search_state.h"

namespace engine {

class searchTeam {
 public:
  explicit searchTeam(transpositionTable* table) : table_(table) {}
  ~searchTeam() { stop(); }
  searchTeam(const searchTeam&) = delete;
  searchTeam& operator=(const searchTeam&) = delete;

  // Keeps `count` helpers (0 or more); only between searches.
  void resize(int count);
  int size() const { return static_cast<int>(helpers_.size()); }

  // Starts every helper on the position, within `limits` but without a time
  // or node limit: they search until stop().
  void start(const char* board, move lastMove, char side, const searchLimits& limits, const positionHistory& history);

  // Tells the helpers to stop and waits until every one has returned.
  void stop();

  // Nodes the helpers have searched in this search: as last told while they
  // run, exact once stop() has returned.
  std::int64_t nodes() const;

 private:
  struct helper {
    std::unique_ptr<searchState> state;
    std::thread thread;
    char board[64];
    positionHistory history;
  };
  transpositionTable* table_;
  std::vector<std::unique_ptr<helper>> helpers_;
  std::atomic<int> stopAll_{0};
};

}  // namespace engine
