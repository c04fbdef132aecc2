// Test entry point: the engine, and with it the start-up tables, made once
// from a fixed seed.
#include <gtest/gtest.h>

#include <memory>

#include "support/engine.h"

namespace {

std::unique_ptr<engine::chessEngine> shared;

}  // namespace

engine::chessEngine& testEngine() { return *shared; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  shared = std::make_unique<engine::chessEngine>(1);
  const int status = RUN_ALL_TESTS();
  shared.reset();
  return status;
}
