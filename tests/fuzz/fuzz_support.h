// What the fuzz targets share: one-time engine preparation with quiet
// output, a check that aborts with a message, and the board invariants.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/prepare.h"
#include "state/records.h"

namespace engine::fuzzing {

// Prepares the tables once per process with a fixed seed, so that a replay
// repeats the run that found an input; the engine's printing goes to /dev/null.
inline void prepareOnce() {
  static int prepared = 0;
  if (prepared) return;
  prepared = 1;
  prepareEngine(1);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

// A broken invariant: the fuzzer (or the replay) stops on the input.
inline void check(int holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

// Only the thirteen board characters, and exactly one king of each colour.
inline void checkBoard(const char* board) {
  int whiteKings = 0, blackKings = 0;
  for (int square = 0; square < BOARD_SQUARES; ++square) {
    const char c = board[square];
    check(c != '\0' && std::strchr("PNBRQKpnbrqk-", c) != nullptr, "a square holds a character outside the 13");
    whiteKings += c == 'K';
    blackKings += c == 'k';
  }
  check(whiteKings == 1 && blackKings == 1, "not exactly one king of each colour");
}

}  // namespace engine::fuzzing
