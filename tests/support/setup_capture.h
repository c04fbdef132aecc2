// captureOutput: stdout is a file descriptor shared with printf, so flush
// around GoogleTest's capture.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

namespace engine::testing_support {

template <typename Body>
std::string captureOutput(Body body) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  body();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace engine::testing_support
