// The positions the threads of a team are searching right now. A thread
// that reaches a move whose position another thread is searching puts the
// move off and takes the next one first: the threads spread over the
// siblings of a node instead of all searching the same child, and a move
// put off is searched last, when its value is likely in the table already.
//
// A mark is a hint, never a promise: two positions may share a mark, and a
// mark may be cleared early by a thread that shares it. Either costs only
// the order in which a node searches its moves, never a value.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class busyMarks {
 public:
  static constexpr int BITS = 15;
  static constexpr std::uint64_t MASK = (std::uint64_t{1} << BITS) - 1;

  // The thread starts searching the position with this key.
  void enter(std::uint64_t key) { slot(key).store(tag(key), std::memory_order_relaxed); }

  // It has finished with it; a mark another position took over stays.
  void leave(std::uint64_t key) {
    std::uint32_t mine = tag(key);
    slot(key).compare_exchange_strong(mine, 0, std::memory_order_relaxed);
  }

  // Whether some thread is searching the position.
  int busy(std::uint64_t key) const { return slot(key).load(std::memory_order_relaxed) == tag(key); }

  // Clears every mark; only while no thread searches.
  void clear() {
    for (auto& s : slots_) s.store(0, std::memory_order_relaxed);
  }

 private:
  // The table's slot comes from the key's low bits; the mark's from others.
  static std::uint32_t tag(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32) | 1u; }
  std::atomic<std::uint32_t>& slot(std::uint64_t key) { return slots_[(key >> 20) & MASK]; }
  const std::atomic<std::uint32_t>& slot(std::uint64_t key) const { return slots_[(key >> 20) & MASK]; }

  std::atomic<std::uint32_t> slots_[std::uint64_t{1} << BITS]{};
};

}  // namespace engine
