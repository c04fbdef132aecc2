// Starting, stopping and counting the helpers.
#include "search/threads.h"

#include <cstring>

#include "search/driver.h"

namespace engine {

void teamIterations::clear() {
  // The record and depth_ change under one lock, so they agree whenever the mutex is free;
  // depthFlag() readers take no lock.
  std::lock_guard<std::mutex> lock(mutex_);
  deepest_ = finishedIteration{};
  depth_.store(0, std::memory_order_release);
}

void teamIterations::publish(const finishedIteration& done) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An equal depth is dropped too, so the first search to finish a depth supplies its move and
  // line.
  if (done.depth <= deepest_.depth) return;
  deepest_ = done;
  depth_.store(done.depth, std::memory_order_release);
}

bool teamIterations::deepest(finishedIteration* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Depth 0 marks an empty record; *out is then left untouched.
  if (deepest_.depth == 0) return false;
  *out = deepest_;
  return true;
}

void searchTeam::serve(helper* h) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || generation_ != h->seen; });
      if (quit_) return;
      h->seen = generation_;
    }
    int score = 0;
    searchPosition(h->state.get(), h->board, h->lastMove, h->side, h->limits, &score, &h->history, nullptr);
    h->state->toldNodes.store(h->state->stack.nodes, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--running_ == 0) idle_.notify_all();
  }
}

void searchTeam::stopThreads() {
  stop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = 1;
  }
  wake_.notify_all();
  for (auto& h : helpers_) h->thread.join();
  helpers_.clear();
  quit_ = 0;
}

void searchTeam::resize(int count) {
  if (count < 0) count = 0;
  if (count == size()) return;
  stopThreads();
  for (int i = 0; i < count; ++i) {
    auto added = std::make_unique<helper>();
    // Each helper draws its own stream for equal root moves.
    added->state = makeSearchState(table_, randomSource(static_cast<unsigned>(i) + 2));
    added->state->stopAll = &stopAll_;
    added->state->iterations = &iterations_;
    added->state->marks = marks_.get();
    added->seen = generation_;
    helpers_.push_back(std::move(added));
  }
  for (auto& h : helpers_) h->thread = std::thread([this, raw = h.get()] { serve(raw); });
}

void searchTeam::start(const char* board, move lastMove, char side, const searchLimits& limits,
                       const positionHistory& history) {
  stop();
  if (helpers_.empty()) return;
  // The stamp runs over 28 bits and skips 0, a search alone.
  stamp_ = stamp_ % 0x0fffffffu + 1;
  table_->teamStamp = stamp_;
  stopAll_.store(0, std::memory_order_relaxed);
  iterations_.clear();
  marks_->clear();
  for (auto& each : helpers_) {
    helper& h = *each;
    std::memcpy(h.board, board, sizeof h.board);
    h.history = history;
    h.lastMove = lastMove;
    h.side = side;
    h.state->toldNodes.store(0, std::memory_order_relaxed);
    h.limits = limits;
    h.limits.timeBudget = NO_TIME_LIMIT;
    h.limits.nodeLimit = NO_NODE_LIMIT;
    // Every helper searches the iterations the search does, and the
    // marks spread them over the tree.
    h.limits.firstDepth = 1;
    h.limits.aheadOfTeam = 0;
    // A helper fills the table for the principal line at full strength.
    h.limits.lineCount = 1;
    h.limits.level = FULL_STRENGTH;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = size();
    ++generation_;
  }
  wake_.notify_all();
}

void searchTeam::stop() {
  stopAll_.store(1, std::memory_order_relaxed);
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [&] { return running_ == 0; });
  // The next search may be one thread's alone, node for node.
  table_->teamStamp = 0;
}

std::int64_t searchTeam::nodes() const {
  std::int64_t total = 0;
  for (const auto& h : helpers_) total += h->state->toldNodes.load(std::memory_order_relaxed);
  return total;
}

}  // namespace engine
