// The search's clock. Reading the system clock costs as much as a small
// node, and nodes come far faster than milliseconds, so most requests get
// the last reading kept and every sixteenth takes a fresh one; a reading
// lags by a few microseconds at most and never runs ahead.
//
// Every reading, fresh or kept, comes from one place and never goes back:
// a node that reads the clock after its child always sees at least the time
// the child saw. (A node that saw an earlier time than its child, which had
// stopped at the deadline, would take its children's missing values for a
// position without moves.)
#pragma once

#include <cstdint>

namespace engine {

class searchClock {
 public:
  static constexpr unsigned REFRESH_EVERY = 16;

  explicit searchClock(std::int64_t (*source)()) : source_(source) {}

  std::int64_t read() {
    if (requests_++ % REFRESH_EVERY == 0) refresh();
    return reading_;
  }

  std::int64_t readFresh() {
    refresh();
    return reading_;
  }

 private:
  void refresh() {
    const std::int64_t now = source_();
    if (now > reading_) reading_ = now;
  }

  std::int64_t (*source_)();
  std::int64_t reading_ = INT64_MIN;
  unsigned requests_ = 0;
};

}  // namespace engine
