// Helper searches beside a search: each on a thread of its own with a
// search object of its own, all over the same root and the same table. The
// threads are started when the team is sized and wait between searches.
//
// The threads divide the tree between them: every one searches the same
// iterations, and at a node a thread puts off a move whose position another
// thread of the team is searching and takes a sibling first (busy_marks.h).
//
// The searches of a team tell each other the iterations they finish. The
// rule: an iteration finished whole and inside its window is published;
// a search still inside an iteration no deeper than the deepest published
// one gives its iteration up, takes the published one as its own (move,
// value, line) and goes on one ply deeper. So the search that answers
// reports and plays its own lines, or a helper's where the helper got
// there first; every line it reports is a whole iteration of one search.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "hash/history.h"
#include "hash/random.h"
#include "hash/transposition.h"
#include "search/busy_marks.h"
#include "search/search_hooks.h"
#include "search/search_state.h"

namespace engine {

// One whole iteration, as a search of the team finished it.
struct finishedIteration {
  int depth = 0;
  int selDepth = 0;
  int value = 0;
  move best{};
  nodeLines lines{};
};

// The deepest iteration finished so far by any search of a team.
class teamIterations {
 public:
  void clear();
  // Keeps `done` when it is deeper than what is kept.
  void publish(const finishedIteration& done);
  // The deepest kept, when there is one.
  bool deepest(finishedIteration* out) const;
  // Its depth (0 for none), for a look at every poll of the search.
  const std::atomic<int>* depthFlag() const { return &depth_; }

 private:
  mutable std::mutex mutex_;
  finishedIteration deepest_;
  std::atomic<int> depth_{0};
};

class searchTeam {
 public:
  explicit searchTeam(transpositionTable* table) : table_(table) {}
  ~searchTeam() { resize(0); }
  searchTeam(const searchTeam&) = delete;
  searchTeam& operator=(const searchTeam&) = delete;

  // Keeps `count` helpers (0 or more), each on a thread that waits for the
  // next search; only between searches.
  void resize(int count);
  int size() const { return static_cast<int>(helpers_.size()); }
  // The thread of helper `i`, 0 <= i < size(): the same from search to
  // search until the next resize to another count.
  std::thread::id threadOf(int i) const { return helpers_[i]->thread.get_id(); }

  // Starts every helper on the position, within `limits` but without a time
  // or node limit: they search until stop().
  void start(const char* board, move lastMove, char side, const searchLimits& limits, const positionHistory& history);

  // Tells the helpers to stop and waits until every one has returned.
  void stop();

  // Nodes the helpers have searched in this search: as last told while they
  // run, exact once stop() has returned.
  std::int64_t nodes() const;

  teamIterations& iterations() { return iterations_; }
  busyMarks& marks() { return *marks_; }

 private:
  // One helper and the search it is given. Its fields are written by
  // start() and read by its thread only between the two hand-overs under
  // the team's mutex.
  struct helper {
    std::unique_ptr<searchState> state;
    std::thread thread;
    char board[64];
    positionHistory history;
    move lastMove{};
    char side = 'W';
    searchLimits limits{};
    unsigned seen = 0;  // the last search it was given
  };
  void serve(helper* h);
  void stopThreads();

  transpositionTable* table_;
  std::vector<std::unique_ptr<helper>> helpers_;
  std::atomic<int> stopAll_{0};
  teamIterations iterations_;
  std::unique_ptr<busyMarks> marks_ = std::make_unique<busyMarks>();
  std::mutex mutex_;
  std::condition_variable wake_;  // a search to run, or the end
  std::condition_variable idle_;  // a helper has finished its search
  unsigned generation_ = 0;       // searches handed out so far
  unsigned stamp_ = 0;            // the table stamp of the last team search
  int running_ = 0;               // helpers still inside the current search
  int quit_ = 0;                  // the threads are to end
};

}  // namespace engine
