// What the fuzz targets share: one-time engine preparation with quiet
// output, a check that aborts with a message, and the board invariants.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "session/engine.h"
#include "state/records.h"

namespace engine::fuzzing {

// The engine of the fuzz run, made once per process with a fixed seed, so
// that a replay repeats the run that found an input; the engine's printing
// goes to /dev/null. It lives until the process ends.
inline chessEngine& fuzzEngine() {
  static chessEngine* const made = [] {
    chessEngine* fresh = new chessEngine(1);
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return fresh;
  }();
  return *made;
}

inline void prepareOnce() { fuzzEngine(); }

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

// A line of the fuzz input that starts with this byte arrives during a
// search instead of before it.
inline constexpr char DURING_SEARCH = '\x01';

// Standard input is a pipe whose writing end stays with the target, so the
// search's input poll finds only what the target puts there.
inline int inputWriter = -1;  // the pipe's writing end, open for the life of the process

inline void quietInput() {
  if (inputWriter >= 0) return;
  int ends[2];
  if (pipe(ends) != 0 || dup2(ends[0], STDIN_FILENO) < 0) std::abort();
  close(ends[0]);
  inputWriter = ends[1];
}

// Splits the fuzz input into the text queued from the start and the lines
// (each with its line end) that arrive during searches.
inline std::string splitInput(const std::uint8_t* data, std::size_t size, std::vector<std::string>* during) {
  std::string queued;
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    const char* line = reinterpret_cast<const char*>(data + start);
    const std::size_t length = end - start;
    if (length > 0 && line[0] == DURING_SEARCH) {
      during->emplace_back(line + 1, length - 1);
      during->back() += '\n';
    } else {
      queued.append(line, length);
      if (end < size) queued += '\n';
    }
    start = end + 1;
  }
  return queued;
}

// What no search read stays out of the next run.
inline void drainInput() {
  char bytes[256];
  while (checkInput()) {
    if (read(STDIN_FILENO, bytes, sizeof bytes) <= 0) break;
  }
}

}  // namespace engine::fuzzing
