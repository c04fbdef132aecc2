// The engine's pseudo-random numbers: the Zobrist keys and the search's
// choice between equal root moves draw from one stream, seeded at start-up.
// A search object keeps a copy of the stream of its own, so that searches
// on several threads neither share nor race for a generator, and a search
// draws exactly what the C library's rand() would have drawn after
// srand(seed) on this system's library: the additive feedback generator
// x[i] = x[i-3] + x[i-31] over 31 words, filled by Park and Miller's
// multiplier and run 310 steps before its first output.
#pragma once

#include <cstdint>

namespace engine {

class randomSource {
 public:
  static constexpr int MAX = 2147483647;  // draws are 0..MAX

  explicit randomSource(unsigned seed = 1) {
    std::int32_t word = seed == 0 ? 1 : static_cast<std::int32_t>(seed);
    state_[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < WORDS; ++i) {
      // 16807 * word mod (2^31 - 1) without overflow (Schrage).
      const std::int32_t hi = word / 127773, lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0) word += 2147483647;
      state_[i] = static_cast<std::uint32_t>(word);
    }
    for (int i = 0; i < 10 * WORDS; ++i) next();
  }

  int next() {
    const std::uint32_t value = state_[front_] += state_[rear_];
    front_ = front_ + 1 == WORDS ? 0 : front_ + 1;
    rear_ = rear_ + 1 == WORDS ? 0 : rear_ + 1;
    return static_cast<int>(value >> 1);
  }

 private:
  static constexpr int WORDS = 31;
  std::uint32_t state_[WORDS];
  int front_ = 3, rear_ = 0;
};

}  // namespace engine
