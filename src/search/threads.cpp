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

void searchTeam::resize(int count) {
  // Threads must be joined first, because destroying a helper whose thread is still joinable would
  // terminate the program.
  stop();
  if (count < 0) count = 0;
  while (size() > count) helpers_.pop_back();
  while (size() < count) {
    // Until the push below, size() is the new helper's index, so the streams are built from 2, 3,
    // 4 and so on.
    auto added = std::make_unique<helper>();
    // Each helper draws its own stream for equal root moves.
    added->state = makeSearchState(table_, randomSource(static_cast<unsigned>(size()) + 2));
    added->state->stopAll = &stopAll_;
    added->state->iterations = &iterations_;
    helpers_.push_back(std::move(added));
  }
}

void searchTeam::start(const char* board, move lastMove, char side, const searchLimits& limits,
                       const positionHistory& history) {
  // stop() leaves stopAll_ at 1, so the flag returns to 0 after the old threads are joined and
  // before new ones can read it.
  stop();
  stopAll_.store(0, std::memory_order_relaxed);
  iterations_.clear();
  for (int i = 0; i < size(); ++i) {
    helper& h = *helpers_[i];
    std::memcpy(h.board, board, sizeof h.board);
    h.history = history;
    h.state->toldNodes.store(0, std::memory_order_relaxed);
    searchLimits own = limits;
    own.timeBudget = NO_TIME_LIMIT;
    own.nodeLimit = NO_NODE_LIMIT;
    // Even helpers get first depth 2 and a lead of 1, odd ones 3 and 2, which spreads them over
    // two depths.
    own.firstDepth = 2 + i % 2;
    own.aheadOfTeam = 1 + i % 2;
    // A helper fills the table for the principal line at full strength.
    own.lineCount = 1;
    own.level = FULL_STRENGTH;
    // The reference h stays valid because each helper is held by its own pointer; own is copied
    // because it ends with this loop pass.
    h.thread = std::thread([&h, lastMove, side, own] {
      int score = 0;
      searchPosition(h.state.get(), h.board, lastMove, side, own, &score, &h.history, nullptr);
      h.state->toldNodes.store(h.state->stack.nodes, std::memory_order_relaxed);
    });
  }
}

void searchTeam::stop() {
  // The flag is raised before the first join, so all helpers wind down together rather than one
  // after another.
  stopAll_.store(1, std::memory_order_relaxed);
  for (auto& h : helpers_) {
    if (h->thread.joinable()) h->thread.join();
  }
}

std::int64_t searchTeam::nodes() const {
  std::int64_t total = 0;
  for (const auto& h : helpers_) total += h->state->toldNodes.load(std::memory_order_relaxed);
  return total;
}

}  // namespace engine
