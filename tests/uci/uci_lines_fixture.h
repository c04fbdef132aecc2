// A UCI session driven line by line from a test: what each line printed
// comes back as text, and searches read only what the test queues.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hash/transposition.h"
#include "session/input_queue.h"
#include "support/engine.h"
#include "support/setup.h"
#include "uci/uci.h"

namespace engine::testing_support {

class UciLines : public testing::Test {
 protected:
  void SetUp() override {
    input_ = std::make_unique<inputText>();
    clearInput(input_.get());
    session_ = std::make_unique<uciSession>();
    resetUciSession(session_.get(), &testEngine(), input_.get());
    // Searches read only what the test queues.
    session_->readMore = noMoreInput;
  }
  void TearDown() override { ASSERT_EQ(resizeTransposition(&testEngine().table(), DEFAULT_TABLE_MEGABYTES), 1); }

  std::string handle(const std::string& line) {
    return captureOutput([&] { EXPECT_EQ(handleUciLine(session_.get(), line.c_str()), 1); });
  }
  std::string boardOf(const char* fen) { return boardText(setupFromFen(fen).board); }

  std::unique_ptr<inputText> input_;
  std::unique_ptr<uciSession> session_;
};

}  // namespace engine::testing_support
