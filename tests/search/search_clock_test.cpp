// The search's clock over a scripted time source: kept readings lag, but no
// reading ever comes out earlier than one handed out before it.
#include <gtest/gtest.h>

#include <cstdint>

#include "search/search_clock.h"

namespace engine {
namespace {

std::int64_t scriptedTime = 0;
int sourceReads = 0;

std::int64_t scriptedSource() {
  ++sourceReads;
  return scriptedTime;
}

class SearchClock : public testing::Test {
 protected:
  void SetUp() override {
    scriptedTime = 100;
    sourceReads = 0;
  }
};

TEST_F(SearchClock, KeepsItsReadingBetweenRefreshes) {
  searchClock clock(scriptedSource);
  EXPECT_EQ(clock.read(), 100);
  scriptedTime = 107;
  for (unsigned i = 1; i < searchClock::REFRESH_EVERY; ++i) EXPECT_EQ(clock.read(), 100) << "request " << i;
  EXPECT_EQ(clock.read(), 107);
  EXPECT_EQ(sourceReads, 2);
}

// A child stopped at the deadline by a fresh reading; its parent, reading
// next, must not see the time before it.
TEST_F(SearchClock, NoReadingIsEarlierThanAFreshOne) {
  searchClock clock(scriptedSource);
  EXPECT_EQ(clock.read(), 100);
  scriptedTime = 150;
  EXPECT_EQ(clock.readFresh(), 150);
  for (unsigned i = 0; i < 2 * searchClock::REFRESH_EVERY; ++i) EXPECT_GE(clock.read(), 150) << "request " << i;
}

TEST_F(SearchClock, NeverGoesBackWhenTheSourceDoes) {
  searchClock clock(scriptedSource);
  scriptedTime = 200;
  EXPECT_EQ(clock.readFresh(), 200);
  scriptedTime = 190;
  EXPECT_EQ(clock.readFresh(), 200);
}

}  // namespace
}  // namespace engine
