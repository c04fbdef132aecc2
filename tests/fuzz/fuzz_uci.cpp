// Fuzz target: the bytes as UCI lines through the real loop, in process.
// Two changes keep a run short and repeatable: the session holds every
// search to two plies and a few milliseconds, and the input ends where the
// bytes end (reading more finds the end once the pipe is empty).
//
// Standard input is a pipe whose writing end stays with the target, so the
// search's input poll finds only what the target puts there. Lines that
// start with the byte 0x01 arrive during a search instead: they are written,
// without that byte, into the pipe before the loop starts, where the first
// search's poll finds them (or the loop, when no search comes first).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hash/transposition.h"
#include "platform/platform.h"
#include "session/engine.h"
#include "uci/uci.h"

namespace {

using engine::fuzzing::drainInput;
using engine::fuzzing::DURING_SEARCH;
using engine::fuzzing::inputWriter;
using engine::fuzzing::quietInput;
using engine::fuzzing::splitInput;

constexpr int SEARCH_DEPTH = 2;
constexpr std::int64_t SEARCH_MILLIS = 20;
// Tables above this are refused, as memory that cannot be had: the run
// stays small, and the refusal path is fuzzed too.
constexpr std::size_t LARGEST_TABLE = std::size_t{64} << 20;

void* smallTablesOnly(std::size_t bytes) {
  if (bytes > LARGEST_TABLE) return nullptr;
  return std::calloc(1, bytes);
}

void releaseTable(void* memory, std::size_t) { std::free(memory); }

// What is in the pipe is read; a wait for more finds the end of input.
int readUntilEmpty(engine::inputText* input, int wait) {
  if (engine::checkInput()) return engine::readIntoQueue(input);
  if (wait) input->ended = 1;
  return 0;
}

void checkSession(const engine::uciSession* s) {
  using engine::fuzzing::check;
  engine::fuzzing::checkBoard(s->game.board);
  check(s->game.sideToMove == 'W' || s->game.sideToMove == 'B', "side to move is neither W nor B");
  check(!s->game.moves.empty(), "the game record is empty");
  check(std::memcmp(&s->game.moves.back(), &s->game.lastMove, sizeof s->game.lastMove) == 0,
        "the last record of the game differs from lastMove");
  check(s->options.moveOverhead >= 0 && s->options.moveOverhead <= engine::MOVE_OVERHEAD_MAX,
        "Move Overhead out of its range");
  check(
      s->input->length >= 0 && s->input->length <= engine::PENDING_CAPACITY && s->input->text[s->input->length] == '\0',
      "the input queue lost its bounds");
  check(engine::fuzzing::fuzzEngine().table().megabytes >= engine::MIN_TABLE_MEGABYTES &&
            engine::fuzzing::fuzzEngine().table().megabytes <= static_cast<long long>(LARGEST_TABLE >> 20),
        "the table has a size it should not have");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  static int firstRun = 1;
  fuzzing::prepareOnce();
  quietInput();
  if (firstRun) {
    firstRun = 0;
    useTableMemory(&engine::fuzzing::fuzzEngine().table(), tableMemory{smallTablesOnly, releaseTable});
    if (!resizeTransposition(&engine::fuzzing::fuzzEngine().table(), DEFAULT_TABLE_MEGABYTES)) std::abort();
  }
  static inputText* input = new inputText;  // about a megabyte: never on the stack
  static uciSession* s = new uciSession;
  clearInput(input);
  resetUciSession(s, &engine::fuzzing::fuzzEngine(), input);
  s->readMore = readUntilEmpty;
  s->depthCap = SEARCH_DEPTH;
  s->timeCap = SEARCH_MILLIS;
  // FUZZ_THREADS=N starts every run with N search threads, as "setoption
  // name Threads" would; a run may still change it.
  static const int threads = [] {
    const char* text = std::getenv("FUZZ_THREADS");
    const int n = text ? std::atoi(text) : 1;
    return n >= 1 && n <= MAX_THREADS ? n : 1;
  }();
  engine::fuzzing::fuzzEngine().setThreads(threads);
  s->options.threads = threads;

  std::vector<std::string> duringLines;
  std::string queued = splitInput(data, size, &duringLines);
  std::string during;
  for (const std::string& line : duringLines) during += line;
  if (queued.size() > static_cast<std::size_t>(PENDING_CAPACITY)) queued.resize(PENDING_CAPACITY);
  appendInput(input, queued.data(), static_cast<int>(queued.size()));
  // Short inputs go into the pipe in one piece: it never fills.
  if (!during.empty() && write(inputWriter, during.data(), during.size()) != static_cast<ssize_t>(during.size())) {
    std::abort();
  }

  fuzzing::check(runUci(s) == 0, "the loop ended with a failing status");
  checkSession(s);
  drainInput();
  // Every run starts from the table size a new process has.
  if (engine::fuzzing::fuzzEngine().table().megabytes != DEFAULT_TABLE_MEGABYTES &&
      !resizeTransposition(&engine::fuzzing::fuzzEngine().table(), DEFAULT_TABLE_MEGABYTES)) {
    std::abort();
  }
  return 0;
}
