// One search's working memory, owned by whoever runs the search and lent to
// each call: the move stack, the line carried from one search to the next,
// the node count, the interrupt flag, the random stream that chooses between
// equal root moves, and the table the search reads and writes. Two searches running at once each need their own; they may share
// nothing but a table that is built to be shared.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "hash/random.h"
#include "hash/transposition.h"
#include "movegen/move_stack.h"

namespace engine {

class searchTeam;      // search/threads.h
class teamIterations;  // search/threads.h
class busyMarks;       // search/busy_marks.h

struct searchState {
  moveStack stack;                      // movelist, sortvallist, PVline, PVlinecompact, nodes
  int interrupt = 0;                    // set by the search on a stopping command or the node limit
  transpositionTable* table = nullptr;  // never null while a search runs
  randomSource random;                  // the search's own stream
  searchTeam* team = nullptr;           // helpers that search beside this object's searches; may be null
  // For a helper: the flag of the search it helps, which ends its search
  // when set, and its node count as last told to that search.
  const std::atomic<int>* stopAll = nullptr;
  std::atomic<std::int64_t> toldNodes{0};
  teamIterations* iterations = nullptr;  // for a helper: its team's finished iterations
  busyMarks* marks = nullptr;            // for a helper: what its team's threads are searching
};

// A fresh search object over `table`, with an empty line, no nodes and the
// stream `random` as it stands.
std::unique_ptr<searchState> makeSearchState(transpositionTable* table, const randomSource& random);

}  // namespace engine
