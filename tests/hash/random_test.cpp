// The engine's random stream: the same numbers as the C library's rand()
// after srand with the same seed, so that the Zobrist keys, and with them
// every node count taken so far, stay what they were; and copies of a
// stream go on independently.
#include <gtest/gtest.h>

#include <cstdlib>

#include "hash/random.h"

namespace engine {
namespace {

TEST(RandomSource, DrawsWhatRandDrawsAfterSrand) {
  for (unsigned seed : {0u, 1u, 42u, 123456789u, 4294967295u}) {
    std::srand(seed);
    randomSource stream(seed);
    for (int i = 0; i < 20000; ++i) {
      const int expected = std::rand();
      ASSERT_EQ(stream.next(), expected) << "seed " << seed << ", draw " << i;
    }
  }
}

TEST(RandomSource, ACopyGoesOnFromWhereItWasTaken) {
  randomSource stream(7);
  for (int i = 0; i < 100; ++i) stream.next();
  randomSource copy = stream;
  const int first = stream.next(), second = stream.next();
  EXPECT_EQ(copy.next(), first);
  EXPECT_EQ(copy.next(), second);
  EXPECT_GE(first, 0);
  EXPECT_LE(first, randomSource::MAX);
}

}  // namespace
}  // namespace engine
