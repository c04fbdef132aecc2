// Test entry point: the start-up tables are filled once, from a fixed seed.
#include <gtest/gtest.h>

#include "session/engine.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::prepareEngine(1);
  return RUN_ALL_TESTS();
}
