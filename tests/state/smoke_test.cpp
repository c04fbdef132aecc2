/*
 * Checks that a FEN with Black to move yields side 'B'.
 */
#include <gtest/gtest.h>
#include "support/setup.h"
#include "state/position.h"
using namespace engine::testing_support;
TEST(Smoke, Start) {
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(s.side, 'B');
}
